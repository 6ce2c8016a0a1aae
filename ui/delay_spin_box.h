// The shot delay's spin edit, whose text is free: the user may type anything,
// a number far out of range or no number at all, and the text stays as typed
// until the owner reads it. Only the arrows (buttons, keys, wheel) are held
// within 1 … 3000; they step from what the text reads as.
#pragma once

#include <QAbstractSpinBox>

class DelaySpinBox : public QAbstractSpinBox {
    Q_OBJECT
    // What a screen reader reads and sets as the spin edit's value and limits.
    Q_PROPERTY(int value READ Value WRITE SetValue)
    Q_PROPERTY(int minimum READ Minimum CONSTANT)
    Q_PROPERTY(int maximum READ Maximum CONSTANT)
public:
    explicit DelaySpinBox(QWidget* parent = nullptr);

    // What the text reads as, within 1 … 3000, as OK would store it.
    int Value() const { return ReadValue(); }
    int Minimum() const;
    int Maximum() const;
    void SetValue(int value); // brought within 1 … 3000
    void SetText(const QString& text);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int ReadValue() const;
};
