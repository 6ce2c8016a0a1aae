// The options dialog: the computer's skill level and its shot delay. It only
// holds the values while it is open; the main window loads it before every
// showing and stores the values itself when the dialog ends with 1 (OK).
#pragma once

#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QList>
#include <QString>

#include <cstdint>

#include "gamedialog.h"

class QLabel;
class QRadioButton;
class TFlatButton;

// A framed group of radio buttons in one column, laid out as the classic
// radio group lays them out: spread evenly inside the frame.
// As there, only the checked button is a tab stop, so Tab enters the group at
// its selection and leaves it at once.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

    // -1 when no item is selected; an index outside the items clears the selection.
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* item(int index) const { return items_.at(index); }
    int count() const { return int(items_.size()); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrangeItems();
    void keepTabStopOnSelection();

    QList<QRadioButton*> items_;
};

// A spin edit whose text is free: the user may type anything, a number far out
// of range or no number at all, and the text stays as typed until the owner
// reads it. Only the arrows (buttons, keys, wheel) are held within 1 … 3000;
// they step from what the text reads as.
class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    void setValue(int value); // brought within 1 … 3000
    void setText(const QString& text);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int readValue() const;
};

class TForm3 : public TGameDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    void setItemIndex(int index) { RadioGroup1->setItemIndex(index); }
    int itemIndex() const { return RadioGroup1->itemIndex(); }
    void setDelay(std::uint32_t ms);
    QString delayText() const; // exactly as it stands in the spin edit

    // Enter (13) clicks OK, Esc (27) clicks Cancel. True when it clicked one,
    // so the key goes no further.
    bool FormKeyPress(QChar key);

    TRadioGroup* RadioGroup1;
    QLabel* Label1;
    TSpinEdit* SpinEdit1;
    QLabel* Label2;
    TFlatButton* RxSpeedButton1;
    TFlatButton* RxSpeedButton2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

extern TForm3* Form3;
