#include "board_input.h"

#include "fleet.h"
#include "match.h"
#include "texts.h"

std::uint8_t Dragging = 0;
std::uint8_t DragShip = 0;
std::int32_t DragX = 0;
std::int32_t DragY = 0;

namespace {

void PressWhilePlacing(TMouseButton button, std::int32_t x, std::int32_t y)
{
    TBoard& board = Boards[CurPlayer];
    const std::uint8_t ship = ShipAt(x, y, board);
    if (ship == 0)
        return;
    EraseShip(board, ship);
    if (button == TMouseButton::Right) {
        if (CanRotateShip(board, ship))
            RotateShip(board, ship);
    } else {
        DragShip = ship;
        Dragging = 1;
        DragX = x;
        DragY = y;
    }
    StampShip(board, ship);
    ShowOwnBoard(board);
}

// Every button marks and unmarks alike.
void PressWhileAiming(std::int32_t x, std::int32_t y)
{
    if (!InsideGrid(x, y))
        return;
    if (CurPlayer != 1 && VsComputer)
        return; // the computer is marking its salvo
    std::uint8_t& cell = ViewGrid[x][y];
    if (cell == cellWater) {
        if (ShotsLeft == 0)
            return;
        cell = cellMark;
        --ShotsLeft;
    } else if (cell == cellMark) {
        cell = cellWater;
        ++ShotsLeft;
    } else {
        return;
    }
    GamePort().SetCounterCaption(CounterCaption(ShotsLeft));
    GamePort().RepaintBoard();
}

} // namespace

void DrawGrid1MouseDown(TMouseButton button, std::int32_t x, std::int32_t y)
{
    if (GameState == gsPlacing)
        PressWhilePlacing(button, x, y);
    else if (GameState == gsAiming)
        PressWhileAiming(x, y);
}

void DrawGrid1MouseMove(std::int32_t x, std::int32_t y)
{
    // A drag left over from a finished placing must never move a ship on a
    // board that is out of view.
    if (!Dragging || GameState != gsPlacing)
        return;
    if (x == DragX && y == DragY)
        return;
    TBoard& board = Boards[CurPlayer];
    const std::uint8_t ship = DragShip;
    EraseShip(board, ship);
    // Wide arithmetic: the pointer cell is at most a few cells off the grid,
    // but the origin must never overflow whatever the caller passes.
    const long long targetX = static_cast<long long>(board.Ships[ship].X) + x - DragX;
    const long long targetY = static_cast<long long>(board.Ships[ship].Y) + y - DragY;
    if (InsideGrid(targetX, targetY) &&
        CanPlaceShip(board, ship, static_cast<std::int32_t>(targetX), static_cast<std::int32_t>(targetY))) {
        SetShipPos(board, ship, static_cast<std::int32_t>(targetX), static_cast<std::int32_t>(targetY));
        DragX = x;
        DragY = y;
    }
    StampShip(board, ship);
    ShowOwnBoard(board);
    GamePort().RepaintBoard();
}

void DrawGrid1MouseUp()
{
    Dragging = 0;
}
