// The board view's mouse, taken in cells: placing ships by dragging and
// turning them, and marking a salvo.
#include "game.h"

void Game::BoardPressed(MouseButton button, std::int32_t x, std::int32_t y)
{
    if (state_.phase == MatchPhase::Placing)
        PressWhilePlacing(button, x, y);
    else if (state_.phase == MatchPhase::Aiming)
        PressWhileAiming(x, y);
}

void Game::PressWhilePlacing(MouseButton button, std::int32_t x, std::int32_t y)
{
    Board& board = state_.boards[state_.currentPlayer];
    const std::uint8_t ship = ShipAt(x, y, board);
    if (ship == 0)
        return;
    EraseShip(board, ship);
    if (button == MouseButton::Right) {
        if (CanRotateShip(board, ship))
            RotateShip(board, ship);
    } else {
        drag_ = {true, ship, x, y};
    }
    StampShip(board, ship);
    ShowOwnBoard(board);
}

// Every button marks and unmarks alike.
void Game::PressWhileAiming(std::int32_t x, std::int32_t y)
{
    if (!InsideGrid(x, y))
        return;
    if (state_.currentPlayer != 1 && state_.vsComputer)
        return; // the computer is marking its salvo
    std::uint8_t& cell = state_.view[x][y];
    if (cell == CellWater) {
        if (state_.shotsLeft == 0)
            return;
        cell = CellMark;
        --state_.shotsLeft;
    } else if (cell == CellMark) {
        cell = CellWater;
        ++state_.shotsLeft;
    } else {
        return;
    }
    ShowShotsLeft();
    port_.RepaintBoard();
}

void Game::BoardMoved(std::int32_t x, std::int32_t y)
{
    // A drag left over from a finished placing must never move a ship on a
    // board that is out of view.
    if (!drag_.active || state_.phase != MatchPhase::Placing)
        return;
    if (x == drag_.x && y == drag_.y)
        return;
    Board& board = state_.boards[state_.currentPlayer];
    const std::uint8_t ship = drag_.ship;
    EraseShip(board, ship);
    // Wide arithmetic: the pointer cell is at most a few cells off the grid,
    // but the origin must never overflow whatever the caller passes.
    const long long targetX = static_cast<long long>(board.ships[ship].x) + x - drag_.x;
    const long long targetY = static_cast<long long>(board.ships[ship].y) + y - drag_.y;
    if (InsideGrid(targetX, targetY) &&
        CanPlaceShip(board, ship, static_cast<std::int32_t>(targetX), static_cast<std::int32_t>(targetY))) {
        SetShipPos(board, ship, static_cast<std::int32_t>(targetX), static_cast<std::int32_t>(targetY));
        drag_.x = x;
        drag_.y = y;
    }
    StampShip(board, ship);
    ShowOwnBoard(board);
}

void Game::BoardReleased()
{
    drag_.active = false;
}
