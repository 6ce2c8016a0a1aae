#include "board_input.h"

#include <algorithm>

#include "salvo.h"
#include "spoken.h"
#include "texts.h"

namespace {

Board& PlacersBoard(MatchState& match)
{
    return match.boards[match.currentPlayer];
}

} // namespace

BoardInput::BoardInput(MatchState& match, Speech& speech)
    : match_(match), speech_(speech)
{
}

void BoardInput::Perform(const Action& action)
{
    const HeldShip& held = input_.held;
    switch (action.kind) {
    case ActionKind::PointerPress:
    case ActionKind::PointerTurn:
        // A press of the pointer on the board means the player has left the
        // keyboard: the cursor's frame would only be in the way. A fleet is
        // placed by taking hold of ships and turning them; a salvo is marked
        // by any of the three buttons alike.
        input_.cursor.shown = false;
        if (match_.phase != MatchPhase::Placing)
            MarkByHand(action.cell);
        else if (action.kind == ActionKind::PointerTurn)
            Turn(action.cell);
        else
            PickUp(action.cell, Holder::Pointer);
        break;
    case ActionKind::PickUp:
        input_.cursor.shown = false;
        PickUp(action.cell, Holder::Pointer);
        break;
    case ActionKind::MoveHeld:
        // The pointer passing over the board must not carry off what the cursor holds.
        if (held.holder == Holder::Pointer)
            MoveHeld(action.cell);
        break;
    case ActionKind::PutDown:
        if (held.active && held.holder == Holder::Pointer)
            PutDownHeld();
        break;
    case ActionKind::LetGo:
        LetGo();
        break;
    case ActionKind::Turn:
        input_.cursor.shown = false;
        Turn(action.cell);
        break;
    case ActionKind::Mark:
        input_.cursor.shown = false;
        MarkByHand(action.cell);
        break;
    case ActionKind::CursorStep:
        if (match_.CursorWorks())
            StepCursor(action.cell);
        break;
    case ActionKind::CursorJump:
        if (match_.CursorWorks())
            JumpCursor(action.cell);
        break;
    case ActionKind::CursorPress:
    case ActionKind::CursorTurn:
        if (match_.CursorWorks())
            AtCursor(action.kind == ActionKind::CursorTurn);
        break;
    case ActionKind::CursorToShip:
        if (match_.CursorWorks())
            CursorToShip(action.cell.x);
        break;
    case ActionKind::CursorToHit:
        if (match_.CursorWorks())
            CursorToHit(action.cell.x);
        break;
    case ActionKind::PutBack:
        PutBack();
        break;
    default:
        break;
    }
}

void BoardInput::PickUp(Cell cell, Holder holder)
{
    if (match_.phase != MatchPhase::Placing)
        return;
    Board& board = PlacersBoard(match_);
    const std::uint8_t ship = ShipAt(cell.x, cell.y, board);
    if (ship == 0)
        return;
    input_.held = {true, ship, cell, holder, board.ships[ship], cell};
    match_.view = board.grid;
    speech_.Say(SaidOfShip(SaidPickedUp, board, ship));
}

// True when the ship held moved to follow its holder to the cell.
bool BoardInput::MoveHeld(Cell cell)
{
    // A hold left over from a finished placing must never move a ship on a
    // board that is out of view.
    if (!input_.held.active || match_.phase != MatchPhase::Placing)
        return false;
    HeldShip& held = input_.held;
    if (cell == held.at)
        return false;
    Board& board = PlacersBoard(match_);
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
    match_.view = board.grid;
    return moves;
}

void BoardInput::LetGo()
{
    input_.held.active = false;
}

void BoardInput::PutDownHeld()
{
    LetGo();
    if (match_.phase == MatchPhase::Placing)
        speech_.Say(SaidOfShip(SaidPutDown, PlacersBoard(match_), input_.held.ship));
}

bool BoardInput::PutBack()
{
    HeldShip& held = input_.held;
    if (!held.active || held.holder != Holder::Cursor || match_.phase != MatchPhase::Placing)
        return false;
    Board& board = PlacersBoard(match_);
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
    match_.view = board.grid;
    speech_.Say(SaidOfShip(SaidPutBack, board, held.ship));
    return true;
}

// A ship held goes on being held: turning it keeps its holder's cell.
void BoardInput::Turn(Cell cell)
{
    if (match_.phase != MatchPhase::Placing)
        return;
    Board& board = PlacersBoard(match_);
    const std::uint8_t ship = ShipAt(cell.x, cell.y, board);
    if (ship == 0)
        return;
    EraseShip(board, ship);
    const bool turns = CanRotateShip(board, ship);
    if (turns)
        RotateShip(board, ship);
    StampShip(board, ship);
    // A ship turns about its origin, so the cell the cursor carried it by may
    // be water now: the cursor goes to its first deck, to stay on what it carries.
    HeldShip& held = input_.held;
    if (held.active && held.holder == Holder::Cursor && held.ship == ship && ShipAt(held.at.x, held.at.y, board) != ship) {
        const ShipShape& shape = ShapeOf(board, ship);
        held.at = {board.ships[ship].x + shape.dx[0], board.ships[ship].y + shape.dy[0]};
        input_.cursor.at = held.at;
    }
    match_.view = board.grid;
    speech_.Say(turns ? SaidOfShip(SaidTurned, board, ship) : SaidNoRoomToTurn);
}

bool BoardInput::ToggleMark(Cell cell)
{
    if (match_.phase != MatchPhase::Aiming || !InsideGrid(cell.x, cell.y))
        return false;
    std::uint8_t& mark = match_.view[cell.x][cell.y];
    if (mark == CellWater) {
        if (match_.shotsLeft == 0)
            return false;
        mark = CellMark;
        --match_.shotsLeft;
    } else if (mark == CellMark) {
        mark = CellWater;
        ++match_.shotsLeft;
    } else {
        return false;
    }
    return true;
}

void BoardInput::MarkByHand(Cell cell)
{
    if (match_.hand != Hand::Person)
        return; // the computer is marking its salvo
    if (!ToggleMark(cell)) {
        if (match_.phase == MatchPhase::Aiming && InsideGrid(cell.x, cell.y))
            speech_.Say(match_.view[cell.x][cell.y] == CellWater ? SaidNoShotsLeft : SaidShotHereAlready);
        return;
    }
    const bool marked = match_.view[cell.x][cell.y] == CellMark;
    speech_.Say(marked ? SaidMarked(match_.shotsLeft) : SaidUnmarked(match_.shotsLeft));
}

// The first board key only shows the cursor, where it was left: the player
// sees where the next key acts before it acts.
bool BoardInput::BringCursorIntoView()
{
    if (input_.cursor.shown)
        return false;
    input_.cursor.shown = true;
    return true;
}

void BoardInput::StepCursor(Cell step)
{
    if (BringCursorIntoView())
        return;
    BoardCursor& cursor = input_.cursor;
    const Cell target{cursor.at.x + step.x, cursor.at.y + step.y};
    if (!InsideGrid(target.x, target.y)) {
        speech_.Say(SaidEdge); // it stays
        return;
    }
    if (!CarryTo(target)) {
        speech_.Say(SaidNoRoom);
        return;
    }
    cursor.at = target;
}

// True when the cursor may go to the cell: it carries nothing, or what it
// carries went along.
bool BoardInput::CarryTo(Cell target)
{
    const HeldShip& held = input_.held;
    return !held.active || held.holder != Holder::Cursor || MoveHeld(target);
}

// A cell at a time, along the row first, so that a ship carried stops where
// it no longer fits, as it does under the arrows.
void BoardInput::JumpCursor(Cell toward)
{
    if (BringCursorIntoView())
        return;
    BoardCursor& cursor = input_.cursor;
    const Cell target{toward.x < 0 ? 0 : toward.x > 0 ? GridSize - 1 : cursor.at.x,
                      toward.y < 0 ? 0 : toward.y > 0 ? GridSize - 1 : cursor.at.y};
    if (cursor.at == target) {
        speech_.Say(SaidEdge);
        return;
    }
    const auto stepTo = [](int from, int to) { return to > from ? 1 : to < from ? -1 : 0; };
    while (cursor.at != target) {
        const int dx = stepTo(cursor.at.x, target.x);
        const Cell next{cursor.at.x + dx, cursor.at.y + (dx == 0 ? stepTo(cursor.at.y, target.y) : 0)};
        if (!CarryTo(next)) {
            speech_.Say(SaidNoRoom);
            return;
        }
        cursor.at = next;
    }
}

// A ship at a time, each said as the cursor reaches its first deck: a key
// that names where it goes acts at once, even from a hidden cursor. The ship
// the cursor carries would have to go along, and stays where it is instead.
void BoardInput::CursorToShip(int direction)
{
    const std::uint8_t player = match_.FleetShown();
    if (player == 0) {
        speech_.Say(SaidNoFleetInView);
        return;
    }
    if (input_.held.active && input_.held.holder == Holder::Cursor) {
        speech_.Say(SaidPutShipDownFirst);
        return;
    }
    const Board& fleet = match_.boards[player];
    std::vector<Cell> firstDecks;
    for (std::uint8_t ship : ShipsInReadingOrder(fleet))
        firstDecks.push_back(DecksInReadingOrder(fleet, ship).front());
    if (CursorToNext(firstDecks, direction))
        speech_.Say(SaidShip(match_, ShipAt(input_.cursor.at.x, input_.cursor.at.y, fleet)));
    else
        speech_.Say(direction > 0 ? SaidNoNextShip : SaidNoPreviousShip);
}

// A hit at a time, each heard as its cell takes the focus, as an arrow's is.
void BoardInput::CursorToHit(int direction)
{
    if (!match_.SeaShown()) {
        speech_.Say(SaidNoShotsInView);
        return;
    }
    const std::vector<Cell> hits = CellsInReadingOrder(match_.view, CellHit);
    if (hits.empty()) {
        speech_.Say(SaidNoHits);
        return;
    }
    if (!CursorToNext(hits, direction))
        speech_.Say(direction > 0 ? SaidNoNextHit : SaidNoPreviousHit);
}

// To the first of the places (in reading order) after the cursor's cell,
// or the last before it; from a hidden cursor, to the first or the last of
// them. False where there is none: the cursor stays.
bool BoardInput::CursorToNext(std::vector<Cell> places, int direction)
{
    BoardCursor& cursor = input_.cursor;
    if (direction < 0)
        std::reverse(places.begin(), places.end());
    for (const Cell& place : places) {
        if (!cursor.shown || (direction > 0 ? InReadingOrder(cursor.at, place) : InReadingOrder(place, cursor.at))) {
            cursor = {true, place};
            return true;
        }
    }
    return false;
}

// What a left press, or a right one, on the cursor's cell does; a left
// press puts down the ship the cursor carries. A right press turns a ship
// while placing and marks while aiming, as every button does.
void BoardInput::AtCursor(bool turn)
{
    if (BringCursorIntoView())
        return;
    const Cell at = input_.cursor.at;
    if (match_.phase != MatchPhase::Placing)
        MarkByHand(at);
    else if (!turn && input_.held.active)
        PutDownHeld();
    else if (!RefuseWater(at))
        turn ? Turn(at) : PickUp(at, Holder::Cursor);
}

// A key that takes or turns a ship, on water: said, so that it is not taken
// for a key lost.
bool BoardInput::RefuseWater(Cell cell)
{
    if (ShipAt(cell.x, cell.y, PlacersBoard(match_)) != 0)
        return false;
    speech_.Say(SaidNoShipHere);
    return true;
}
