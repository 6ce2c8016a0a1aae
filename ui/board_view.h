// The board view: 20 × 20 picture cells drawn from a game's view grid, and
// the mouse over them turned into the player's actions on cells. It is the
// one place that knows mouse buttons. It never repaints by itself when the
// view grid changes: whoever changes the grid asks with update().
#pragma once

#include <QWidget>

#include "board_painter.h" // the cell geometry: CellAt, CellRect, CellPitch
#include "game.h"

class QKeyEvent;

class BoardView : public QWidget {
    Q_OBJECT
public:
    explicit BoardView(QWidget* parent = nullptr);
    ~BoardView() override;

    // The game whose view grid it draws and whose phase tells what a press
    // means; it must outlive the board view. Until it is given, the board
    // shows no cells and the mouse does nothing.
    void Show(const Game& game);

signals:
    // The mouse as a player's action: left and middle take hold of a ship
    // and drag it, right turns it, and while aiming every button marks. Any
    // release, wherever it lands, lets go of what is held.
    void Acted(Action action);
    // The view is the window's usual keyboard holder; the window decides what keys do.
    void KeyPressed(QKeyEvent* event);
    void KeyReleased(QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    const Game* game_ = nullptr;
    BoardPainter painter_;
};
