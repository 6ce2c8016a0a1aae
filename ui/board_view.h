// The board view: 20 × 20 picture cells drawn from a game's view grid, and
// the mouse over them handed on in cells. It never repaints by itself when
// the view grid changes: whoever changes the grid asks with update().
#pragma once

#include <QWidget>

#include "board_painter.h" // the cell geometry: CellAt, CellRect, CellPitch
#include "game.h"

class QKeyEvent;

class BoardView : public QWidget {
    Q_OBJECT
public:
    // `view` is the grid to draw; it must outlive the board view.
    explicit BoardView(const CellGrid& view, QWidget* parent = nullptr);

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
    BoardPainter painter_;
};
