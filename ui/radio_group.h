// A framed group of radio buttons in one column, laid out as the classic
// radio group lays them out: spread evenly inside the frame. As there, only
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArrangeItems();
    void KeepTabStopOnCheckedItem();

    QList<QRadioButton*> items_;
};
