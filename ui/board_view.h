// The board view: 20 × 20 picture cells drawn from a game's view grid, with
// the keyboard's cursor where it is in view, and the mouse over them turned
// into the player's actions on cells. It is the one place that knows mouse
// buttons. It draws again when told that an event has been handled, and only
// where what it shows has changed. Screen readers walk it as a table of
// cells (board_accessible.h).
#pragma once

#include <QWidget>

#include <optional>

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
    const Game* ShownGame() const { return game_; }
    // An event has been handled: what the game shows now is drawn, if it
    // differs from what was drawn last.
    void Refresh();
    // What the board stands for now and the keys to use, as screen readers
    // read it (BoardDescription, spoken.h). Set without a word to them: the
    // window tells them of a change when it may (main_window.cpp).
    void SetDescription(const QString& description) { description_ = description; }
    const QString& Description() const { return description_; }

signals:
    // The mouse as a player's action: left and middle take hold of a ship
    // and drag it, right turns it, and while aiming every button marks. Any
    // release, wherever it lands, lets go of what is held.
    void Acted(Action action);
    // The view is the window's usual keyboard holder; the window decides what keys do.
    void KeyPressed(QKeyEvent* event);
    void KeyReleased(QKeyEvent* event);
    // The view has just taken the keyboard; the window's own notice of it to
    // screen readers has gone out already.
    void KeyboardArrived();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // What a painting shows: the view grid and the cursor's frame.
    struct Drawn {
        CellGrid view;
        bool cursorShown;
        Cell cursorAt;
        friend bool operator==(const Drawn&, const Drawn&) = default;
    };

    const Game* game_ = nullptr;
    QString description_;
    BoardPainter painter_;
    std::optional<Drawn> drawn_;
};
