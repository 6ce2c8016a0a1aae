// The board view: 20 × 20 picture cells drawn from a game's view grid, and
// the mouse over them handed on in cells. It never repaints by itself when
// the view grid changes: whoever changes the grid asks with update().
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <array>

#include "game.h"

class QKeyEvent;
class QPainter;

inline constexpr int BoardCells = 20;
inline constexpr int CellSize = 20;
inline constexpr int CellPitch = 21; // a cell and the silver line right of it (or below it)

// The one pixel ↔ cell pair, for painting, for the mouse and for tests that aim.
// CellAt gives (-1, -1) for a pixel on no cell: the strip right of the last
// column, or anywhere outside while the view holds the mouse.
QPoint CellAt(QPoint pixel);
QRect CellRect(int x, int y);

class BoardView : public QWidget {
    Q_OBJECT
public:
    // `view` is the grid to draw; it must outlive the board view.
    explicit BoardView(const CellGrid& view, QWidget* parent = nullptr);

    // Paints cell (x, y) of the view grid into its 20 × 20 square and nowhere else.
    void DrawCell(QPainter& painter, int x, int y, const QRect& rect) const;

signals:
    // The mouse in cells; (-1, -1) is a position on no cell.
    void Pressed(MouseButton button, int x, int y);
    void Moved(int x, int y);
    // A button came up, or a move shows that none is held any longer.
    void Released();
    // The view is the window's usual keyboard holder; the window decides what keys do.
    void KeyPressed(QKeyEvent* event);
    void KeyReleased(QKeyEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    const CellGrid& view_;
    QPixmap sea_;
    std::array<QPixmap, 4> images_; // codes 1 … 4: deck, hit, mark, miss
};
