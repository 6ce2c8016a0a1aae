// A player's actions on the board's cells: taking hold of ships, moving and
// turning them while a fleet is placed, and marking a salvo.
#include "game.h"

void Game::PickUp(Cell cell)
{
    if (state_.phase != MatchPhase::Placing)
        return;
    Board& board = state_.boards[state_.currentPlayer];
    const std::uint8_t ship = ShipAt(cell.x, cell.y, board);
    if (ship == 0)
        return;
    input_.held = {true, ship, cell};
    ShowOwnBoard(board);
}

void Game::MoveHeld(Cell cell)
{
    // A hold left over from a finished placing must never move a ship on a
    // board that is out of view.
    if (!input_.held.active || state_.phase != MatchPhase::Placing)
        return;
    HeldShip& held = input_.held;
    if (cell == held.at)
        return;
    Board& board = state_.boards[state_.currentPlayer];
    EraseShip(board, held.ship);
    // The ship moves by the holder's change of cell. Wide arithmetic: the
    // holder's cell is at most a few cells off the grid, but the origin must
    // never overflow whatever the caller passes.
    const long long targetX = static_cast<long long>(board.ships[held.ship].x) + cell.x - held.at.x;
    const long long targetY = static_cast<long long>(board.ships[held.ship].y) + cell.y - held.at.y;
    if (InsideGrid(targetX, targetY) &&
        CanPlaceShip(board, held.ship, static_cast<std::int32_t>(targetX), static_cast<std::int32_t>(targetY))) {
        SetShipPos(board, held.ship, static_cast<std::int32_t>(targetX), static_cast<std::int32_t>(targetY));
        held.at = cell;
    }
    StampShip(board, held.ship);
    // A refused step is shown too: the same board, painted again.
    ShowOwnBoard(board);
}

void Game::PutDown()
{
    input_.held.active = false;
}

// A ship held goes on being held: turning it keeps its holder's cell.
void Game::Turn(Cell cell)
{
    if (state_.phase != MatchPhase::Placing)
        return;
    Board& board = state_.boards[state_.currentPlayer];
    const std::uint8_t ship = ShipAt(cell.x, cell.y, board);
    if (ship == 0)
        return;
    EraseShip(board, ship);
    if (CanRotateShip(board, ship))
        RotateShip(board, ship);
    StampShip(board, ship);
    ShowOwnBoard(board);
}

void Game::ToggleMark(Cell cell)
{
    if (state_.phase != MatchPhase::Aiming || !InsideGrid(cell.x, cell.y))
        return;
    if (state_.ComputersTurn())
        return; // the computer is marking its salvo
    std::uint8_t& mark = state_.view[cell.x][cell.y];
    if (mark == CellWater) {
        if (state_.shotsLeft == 0)
            return;
        mark = CellMark;
        --state_.shotsLeft;
    } else if (mark == CellMark) {
        mark = CellWater;
        ++state_.shotsLeft;
    } else {
        return;
    }
    ShowShotsLeft();
    port_.RepaintBoard();
}
