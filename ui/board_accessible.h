// The board as a screen reader walks it: a table of 20 × 20 cells, rows
// 1 to 20 and columns А to Ф, each cell named by its place and what the
// player may know of it (board_description.h). The cell under the keyboard's
// cursor holds the accessible focus while the board has the keyboard.
#pragma once

#include <QAccessibleWidget>

#include <array>

#include "fleet.h"

class BoardView;

class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardAccessible(BoardView* board);
    ~BoardAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int columnCount() const override { return GridSize; }
    int rowCount() const override { return GridSize; }
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    // Nothing on the board is ever selected: the cursor is a focus, not a selection.
    int selectedCellCount() const override { return 0; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    BoardView* Board() const;

    // Each cell's interface, made when first asked for and registered, so
    // that it keeps one id for as long as the board lives.
    mutable std::array<QAccessible::Id, GridSize * GridSize> cellIds_{};
};

// The index of cell (x, y) among the board's accessible children, in the
// table's row-major order, y * 20 + x: Qt's tables number their cells row by
// row, and screen readers find a cell's row and column from that. The game's
// grids and the wire go column by column, x * 20 + y; this index is for the
// accessible table alone.
int RowMajorTableIndex(Cell cell);

// Gives the cell the accessible focus, as a table view gives it to its
// current cell, so that a screen reader speaks it.
void FocusCellForScreenReader(BoardView* board, Cell cell);
