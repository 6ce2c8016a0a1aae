#include "delay_spin_box.h"

#include <QLineEdit>

#include <algorithm>

#include "options.h"

DelaySpinBox::DelaySpinBox(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    // The arrows' enabled look follows the text, so repaint as it changes.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { update(); });
}

void DelaySpinBox::SetValue(int value)
{
    SetText(QString::number(std::clamp(value, int(MinShotDelayMs), int(MaxShotDelayMs))));
}

void DelaySpinBox::SetText(const QString& text)
{
    lineEdit()->setText(text);
}

int DelaySpinBox::ReadValue() const
{
    return int(DelayFromText(text().toStdString()));
}

void DelaySpinBox::stepBy(int steps)
{
    SetValue(ReadValue() + steps);
}

QValidator::State DelaySpinBox::validate(QString&, int&) const
{
    return QValidator::Acceptable;
}

void DelaySpinBox::fixup(QString&) const
{
}

QAbstractSpinBox::StepEnabled DelaySpinBox::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    const int value = ReadValue();
    StepEnabled enabled = StepNone;
    if (value < int(MaxShotDelayMs))
        enabled |= StepUpEnabled;
    if (value > int(MinShotDelayMs))
        enabled |= StepDownEnabled;
    return enabled;
}
