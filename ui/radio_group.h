// A framed group of radio buttons in one column, drawn and laid out as the
// classic radio group: an etched frame with the caption on its top line, the
// buttons spread evenly inside. As there, only
// the checked button is a tab stop, so Tab enters the group at its selection
// and leaves it at once.
#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

    // -1 when no item is checked; an index outside the items clears the check.
    int CheckedIndex() const;
    void SetCheckedIndex(int index);
    QRadioButton* Item(int index) const { return items_.at(index); }
    int Count() const { return int(items_.size()); }

    // Where the items go: inside the frame, below the caption.
    QRect Room() const;
    // Where the caption begins on the frame's top line.
    int CaptionLeft() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ArrangeItems();
    void KeepTabStopOnCheckedItem();

    QList<QRadioButton*> items_;
};
