#include "Unit3.h"

#include "computer.h"
#include "widgets.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

TForm3* Form3 = nullptr;

namespace {

void FitLabel(QLabel* label)
{
    label->setFont(NarrowedToFit(label->font(), [label](const QFontMetrics& metrics) {
        return metrics.horizontalAdvance(label->text()) <= label->width();
    }));
}

bool IsEnterOrEsc(const QKeyEvent* event)
{
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent)
{
    for (const QString& text : items) {
        auto* button = new QRadioButton(text, this);
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                keepTabStopOnSelection();
        });
        items_.append(button);
    }
}

int TRadioGroup::itemIndex() const
{
    for (int i = 0; i < count(); ++i)
        if (items_[i]->isChecked())
            return i;
    return -1;
}

void TRadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < count()) {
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

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    arrangeItems();
}

void TRadioGroup::arrangeItems()
{
    if (items_.isEmpty())
        return;
    // The classic radio group's arithmetic: the room inside the frame is cut
    // into equal rows and the leftover pixels split above and below. The room
    // is the style's, as its caption may sit above the frame, not on it.
    const QRect room = contentsRect();
    const int n = count();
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

void TRadioGroup::keepTabStopOnSelection()
{
    for (QRadioButton* button : items_)
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

TSpinEdit::TSpinEdit(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    // The arrows' enabled look follows the text, so repaint as it changes.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { update(); });
}

void TSpinEdit::setValue(int value)
{
    setText(QString::number(std::clamp(value, int(MinComputerDelayMs), int(MaxComputerDelayMs))));
}

void TSpinEdit::setText(const QString& text)
{
    lineEdit()->setText(text);
}

int TSpinEdit::readValue() const
{
    return int(DelayFromText(text().toStdString()));
}

void TSpinEdit::stepBy(int steps)
{
    setValue(readValue() + steps);
}

QValidator::State TSpinEdit::validate(QString&, int&) const
{
    return QValidator::Acceptable;
}

void TSpinEdit::fixup(QString&) const
{
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    const int value = readValue();
    StepEnabled enabled = StepNone;
    if (value < int(MaxComputerDelayMs))
        enabled |= StepUpEnabled;
    if (value > int(MinComputerDelayMs))
        enabled |= StepDownEnabled;
    return enabled;
}

TForm3::TForm3(QWidget* parent)
    : TGameDialog(parent, QStringLiteral("Опции игры"), 268, 120)
{

    // Created in tab order: the group first, the spin edit second.
    RadioGroup1 = new TRadioGroup(QStringLiteral(" Сложность "),
                                  {QStringLiteral("Ребенок"), QStringLiteral("Школьник"), QStringLiteral("Студент")}, this);
    RadioGroup1->setGeometry(8, 8, 89, 74);

    Label1 = new QLabel(QStringLiteral("Задержка хода компьютера:"), this);
    Label1->setGeometry(112, 24, 146, 13);
    FitLabel(Label1);

    SpinEdit1 = new TSpinEdit(this);
    SpinEdit1->setGeometry(112, 44, 81, 22);
    QPalette field = SpinEdit1->palette();
    field.setColor(QPalette::Base, FieldColor);
    SpinEdit1->setPalette(field);
    SpinEdit1->installEventFilter(this);

    Label2 = new QLabel(QStringLiteral("милисекунд"), this);
    Label2->setGeometry(196, 48, 61, 13);
    FitLabel(Label2);

    RxSpeedButton1 = new TFlatButton(QStringLiteral("ОК"), this, 53, 90);
    RxSpeedButton2 = new TFlatButton(QStringLiteral("Отмена"), this, 137, 90);
    connect(RxSpeedButton1, &TFlatButton::clicked, this, [this] { done(1); });
    connect(RxSpeedButton2, &TFlatButton::clicked, this, [this] { done(2); });
}

void TForm3::setDelay(std::uint32_t ms)
{
    SpinEdit1->setValue(int(std::min<std::uint32_t>(ms, MaxComputerDelayMs)));
}

QString TForm3::delayText() const
{
    return SpinEdit1->text();
}

bool TForm3::FormKeyPress(QChar key)
{
    if (key == QChar(13)) {
        RxSpeedButton1->click();
        return true;
    }
    if (key == QChar(27)) {
        RxSpeedButton2->click();
        return true;
    }
    return false;
}

bool TForm3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SpinEdit1 && event->type() == QEvent::KeyPress)
        return FormKeyPress(TypedChar(static_cast<QKeyEvent*>(event)));
    return QDialog::eventFilter(watched, event);
}

void TForm3::keyPressEvent(QKeyEvent* event)
{
    // Here come the dialog's own keys and those its controls pass up unused.
    // Only the former reach the handler: Enter or Esc on a radio button does
    // nothing, and QDialog's default button and Esc-rejects never get a say.
    QWidget* focus = focusWidget();
    if ((focus == nullptr || focus == this) && FormKeyPress(TypedChar(event)))
        return;
    if (IsEnterOrEsc(event)) {
        event->accept();
        return;
    }
    event->ignore();
}
