#include "radio_group.h"

#include <QFontMetrics>
#include <QRadioButton>

#include <algorithm>

#include "game_dialog.h"

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent)
{
    for (const QString& text : items) {
        auto* button = new QRadioButton(text, this);
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                KeepTabStopOnCheckedItem();
        });
        items_.append(button);
    }
}

int RadioGroup::CheckedIndex() const
{
    for (int i = 0; i < Count(); ++i)
        if (items_[i]->isChecked())
            return i;
    return -1;
}

void RadioGroup::SetCheckedIndex(int index)
{
    if (index >= 0 && index < Count()) {
        items_[index]->setChecked(true);
        return;
    }
    // Auto-exclusive buttons refuse to uncheck the last checked one.
    for (QRadioButton* button : items_) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    for (QRadioButton* button : items_)
        button->setFocusPolicy(Qt::StrongFocus);
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    ArrangeItems();
}

void RadioGroup::ArrangeItems()
{
    if (items_.isEmpty())
        return;
    // The classic radio group's arithmetic: the room inside the frame is cut
    // into equal rows and the leftover pixels split above and below. The room
    // is the style's, as its caption may sit above the frame, not on it.
    const QRect room = contentsRect();
    const int n = Count();
    const int rowHeight = room.height() / n;
    const int top = room.top() + (room.height() % n) / 2;
    const int left = 8;
    for (int i = 0; i < n; ++i)
        items_[i]->setGeometry(left, top + i * rowHeight, room.right() + 1 - left, rowHeight);

    // What a button needs beside its text is measured in the group's own face.
    const QFontMetrics metrics(font());
    for (QRadioButton* button : items_)
        button->setFont(font());
    const QFont narrowed = NarrowedToFit(font(), [&](const QFontMetrics& narrow) {
        return std::all_of(items_.begin(), items_.end(), [&](const QRadioButton* button) {
            const int besideText = button->sizeHint().width() - metrics.horizontalAdvance(button->text());
            return besideText + narrow.horizontalAdvance(button->text()) <= button->width();
        });
    });
    for (QRadioButton* button : items_)
        button->setFont(narrowed);
}

void RadioGroup::KeepTabStopOnCheckedItem()
{
    for (QRadioButton* button : items_)
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}
