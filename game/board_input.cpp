// A player's actions on the board's cells: taking hold of ships, moving and
// turning them while a fleet is placed, marking a salvo, and the keyboard's
// cursor that does all of it a cell at a time.
#include "game.h"

#include "texts.h"

void Game::PickUp(Cell cell, Holder holder)
{
    if (state_.phase != MatchPhase::Placing)
        return;
    Board& board = state_.boards[state_.currentPlayer];
    const std::uint8_t ship = ShipAt(cell.x, cell.y, board);
    if (ship == 0)
        return;
    input_.held = {true, ship, cell, holder, board.ships[ship], cell};
    ShowOwnBoard(board);
    port_.Announce(SaidPickedUp);
}

// True when the ship held moved to follow its holder to the cell.
bool Game::MoveHeld(Cell cell)
{
    // A hold left over from a finished placing must never move a ship on a
    // board that is out of view.
    if (!input_.held.active || state_.phase != MatchPhase::Placing)
        return false;
    HeldShip& held = input_.held;
    if (cell == held.at)
        return false;
    Board& board = state_.boards[state_.currentPlayer];
    EraseShip(board, held.ship);
    // The ship moves by the holder's change of cell. Wide arithmetic: the
    // holder's cell is at most a few cells off the grid, but the origin must
    // never overflow whatever the caller passes.
    const long long targetX = static_cast<long long>(board.ships[held.ship].x) + cell.x - held.at.x;
    const long long targetY = static_cast<long long>(board.ships[held.ship].y) + cell.y - held.at.y;
    const bool moves = InsideGrid(targetX, targetY) && CanPlaceShip(board, held.ship, static_cast<std::int32_t>(targetX),
                                                                    static_cast<std::int32_t>(targetY));
    if (moves) {
        SetShipPos(board, held.ship, static_cast<std::int32_t>(targetX), static_cast<std::int32_t>(targetY));
        held.at = cell;
    }
    StampShip(board, held.ship);
    // A refused step is shown too: the same board, painted again.
    ShowOwnBoard(board);
    return moves;
}

void Game::PutDown()
{
    input_.held.active = false;
}

void Game::PutBack()
{
    HeldShip& held = input_.held;
    if (!held.active || held.holder != Holder::Cursor || state_.phase != MatchPhase::Placing)
        return;
    Board& board = state_.boards[state_.currentPlayer];
    EraseShip(board, held.ship);
    // Only the ship held has moved since it was taken, so its old place is
    // free; the test keeps a board that is somehow not so intact.
    const ShipPlace now = board.ships[held.ship];
    board.ships[held.ship] = held.from;
    if (!CanPlaceShip(board, held.ship, held.from.x, held.from.y))
        board.ships[held.ship] = now;
    StampShip(board, held.ship);
    input_.cursor.at = held.takenAt;
    held.active = false;
    ShowOwnBoard(board);
    port_.Announce(SaidPutBack);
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
    const bool turns = CanRotateShip(board, ship);
    if (turns)
        RotateShip(board, ship);
    StampShip(board, ship);
    KeepCursorOnItsShip();
    ShowOwnBoard(board);
    port_.Announce(turns ? SaidTurned : SaidNoRoomToTurn);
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
    port_.Announce(mark == CellMark ? SaidMarked(state_.shotsLeft) : SaidUnmarked(state_.shotsLeft));
}

// A ship turns about its origin, so the cell the cursor carried it by may be
// water now: the cursor goes to its first deck, to stay on what it carries.
void Game::KeepCursorOnItsShip()
{
    HeldShip& held = input_.held;
    if (!held.active || held.holder != Holder::Cursor)
        return;
    const Board& board = state_.boards[state_.currentPlayer];
    if (ShipAt(held.at.x, held.at.y, board) == held.ship)
        return;
    const ShipShape& shape = ShapeOf(board, held.ship);
    held.at = {board.ships[held.ship].x + shape.dx[0], board.ships[held.ship].y + shape.dy[0]};
    input_.cursor.at = held.at;
}

// The cursor is for a board that shows a fleet or a sea being shot at; never
// for the start picture or a message, which hide the board. The victory is a
// message too: it stands over the last results until a new match. Over a
// network, our own fleet stands in view after the opponent's salvo until the
// turn comes back: a player without sight reads it cell by cell meanwhile.
bool Game::CursorWorks() const
{
    if (state_.phase == MatchPhase::Results)
        return state_.active;
    if (state_.phase == MatchPhase::Waiting)
        return state_.awaited == Awaited::Pass;
    return state_.phase == MatchPhase::Placing || state_.phase == MatchPhase::Aiming;
}

// The first board key only shows the cursor, where it was left: the player
// sees where the next key acts before it acts.
bool Game::BringCursorIntoView()
{
    if (input_.cursor.shown)
        return false;
    input_.cursor.shown = true;
    port_.RepaintBoard();
    return true;
}

void Game::StepCursor(Cell step)
{
    if (BringCursorIntoView())
        return;
    BoardCursor& cursor = input_.cursor;
    const Cell target{cursor.at.x + step.x, cursor.at.y + step.y};
    if (!InsideGrid(target.x, target.y))
        return; // at the edge it stays
    if (input_.held.active && input_.held.holder == Holder::Cursor) {
        if (!MoveHeld(target)) {
            port_.Announce(SaidNoRoom);
            return;
        }
    }
    cursor.at = target;
    port_.RepaintBoard();
}

void Game::PressAtCursor()
{
    if (BringCursorIntoView())
        return;
    const Cell at = input_.cursor.at;
    if (state_.phase == MatchPhase::Placing) {
        if (input_.held.active) {
            PutDown();
            port_.Announce(SaidPutDown);
        } else {
            PickUp(at, Holder::Cursor);
        }
    } else {
        ToggleMark(at);
    }
}

// A right press turns a ship while placing and marks while aiming, as every button does.
void Game::TurnAtCursor()
{
    if (BringCursorIntoView())
        return;
    if (state_.phase == MatchPhase::Placing)
        Turn(input_.cursor.at);
    else
        ToggleMark(input_.cursor.at);
}
