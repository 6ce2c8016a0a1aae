// The board's picture: a view grid's cells in their pictures and the silver
// lines between them, painted into any QPainter, and the one pixel ↔ cell
// geometry. Qt Gui only, so the picture tools paint the board as the window does.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <array>

#include "fleet.h"

class QPainter;

inline constexpr int BoardCells = GridSize;
inline constexpr int CellSize = 20;
inline constexpr int CellPitch = 21; // a cell and the silver line right of it (or below it)
inline constexpr int BoardSide = BoardCells * CellPitch; // the last lines close the board

// The one pixel ↔ cell pair, for painting, for the mouse and for tests that aim.
// CellAt gives (-1, -1) for a pixel on no cell: the strip right of the last
// column, or anywhere outside while the view holds the mouse.
QPoint CellAt(QPoint pixel);
QRect CellRect(int x, int y);

class BoardPainter {
public:
    // The sea (BoardCells × CellSize logical pixels square) and the cell
    // pictures in the order of their codes: deck, hit, mark, miss. Each may be
    // drawn at 1× or denser with its device pixel ratio set; the ratio is honoured.
    BoardPainter(QImage sea, std::array<QImage, 4> cells);

    // Every cell of `view` that meets `dirty`, then the grid lines, in board
    // pixels from (0, 0). A cell whose code has no picture is left as it was.
    void Paint(QPainter& painter, const CellGrid& view, const QRect& dirty) const;

private:
    void PaintCell(QPainter& painter, const CellGrid& view, int x, int y) const;

    QImage sea_;
    std::array<QImage, 4> cells_;
};
