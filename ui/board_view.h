// The board view: 20 × 20 picture cells drawn from a game's view grid, and
// the mouse over them turned into the player's actions on cells. It is the
// one place that knows mouse buttons. It never repaints by itself when the
// view grid changes: whoever changes the grid asks with update().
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
    explicit BoardView(QWidget* parent = nullptr);
    ~BoardView() override;

    // The game whose view grid it draws and whose phase tells what a press
    // means; it must outlive the board view. Until it is given, the board
    // shows no cells and the mouse does nothing.
    void Show(const Game& game);

    // Paints cell (x, y) of the view grid into its 20 × 20 square and nowhere else.
    void DrawCell(QPainter& painter, int x, int y, const QRect& rect) const;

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
    QPixmap sea_;
    std::array<QPixmap, 4> images_; // codes 1 … 4: deck, hit, mark, miss
};
