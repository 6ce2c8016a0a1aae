// The board as a screen reader walks it: a table of 20 × 20 cells, rows
// 1 to 20 and columns А to Ф, each cell named by its place and what the
// player may know of it (CellInWords, spoken.h), and spoken alone. The cell under the keyboard's
// cursor holds the accessible focus while the board has the keyboard.
#pragma once

#include <QAccessibleWidget>

#include <array>

#include "fleet.h"

class BoardView;

// A table to screen readers by its role, without Qt's table interface: Orca
// reads a table that offers it as a list of records, the whole row of 20
// cells at each step up or down, with the cursor's cell somewhere in the
// middle. Each cell's name carries its place, which is all the table gave.
class BoardAccessible : public QAccessibleWidget {
public:
    explicit BoardAccessible(BoardView* board);
    ~BoardAccessible() override;

    QString text(QAccessible::Text type) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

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
