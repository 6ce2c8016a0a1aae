#include "radio_group.h"

#include <QPainter>
#include <QRadioButton>

#include "look.h"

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
    // The classic radio group's arithmetic: the room inside the frame, below
    // the caption, is cut into equal rows and the leftover pixels split above
    // and below.
    const QRect room = Room();
    const int n = Count();
    const int rowHeight = room.height() / n;
    const int top = room.top() + (room.height() % n) / 2;
    const int left = 8;
    for (int i = 0; i < n; ++i)
        items_[i]->setGeometry(left, top + i * rowHeight, room.right() + 1 - left, rowHeight);
}

QRect RadioGroup::Room() const
{
    // Below the caption, inside the etched lines (two pixels on every side).
    const int top = fontMetrics().height();
    return QRect(2, top, width() - 4, height() - top - 2);
}

int RadioGroup::CaptionLeft() const
{
    return 8;
}

void RadioGroup::paintEvent(QPaintEvent*)
{
    // Drawn by hand, the same in every style: the frame's top line runs
    // through the middle of the caption, which stands on the background.
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int lineY = metrics.height() / 2;
    DrawEtchedFrame(painter, QRect(0, lineY, width(), height() - lineY));
    const QRect caption(CaptionLeft(), 0, metrics.horizontalAdvance(title()), metrics.height());
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, title());
}

void RadioGroup::KeepTabStopOnCheckedItem()
{
    for (QRadioButton* button : items_)
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}
