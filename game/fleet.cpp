#include "fleet.h"

#include "random.h"

namespace {

constexpr TShipShape Shape(std::int32_t count, std::array<std::int32_t, 6> dx, std::array<std::int32_t, 6> dy)
{
    return TShipShape{count, dx, dy};
}

} // namespace

const TFromOne<std::array<TShipShape, 4>, ShipCount> ShipShapes{{{
    // 1: two rows of three, the second shifted one cell; 0 and 2 lie, 1 and 3 stand.
    {{Shape(6, {0, 1, 2, 1, 2, 3}, {0, 0, 0, 1, 1, 1}),
      Shape(6, {1, 1, 1, 0, 0, 0}, {0, 1, 2, 1, 2, 3}),
      Shape(6, {0, 1, 2, 1, 2, 3}, {0, 0, 0, 1, 1, 1}),
      Shape(6, {1, 1, 1, 0, 0, 0}, {0, 1, 2, 1, 2, 3})}},
    // 2 … 6 straight ones (except 4): along x, diagonal down-right, along y, diagonal down-left.
    {{Shape(5, {0, 1, 2, 3, 4, 0}, {0, 0, 0, 0, 0, 0}),
      Shape(5, {0, 1, 2, 3, 4, 0}, {0, 1, 2, 3, 4, 0}),
      Shape(5, {0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 0}),
      Shape(5, {4, 3, 2, 1, 0, 0}, {0, 1, 2, 3, 4, 0})}},
    {{Shape(4, {0, 1, 2, 3, 0, 0}, {0, 0, 0, 0, 0, 0}),
      Shape(4, {0, 1, 2, 3, 0, 0}, {0, 1, 2, 3, 0, 0}),
      Shape(4, {0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 0, 0}),
      Shape(4, {3, 2, 1, 0, 0, 0}, {0, 1, 2, 3, 0, 0})}},
    // 4: the T; each turn moves the odd deck clockwise: up, right, down, left.
    {{Shape(4, {0, 1, 2, 1, 0, 0}, {1, 1, 1, 0, 0, 0}),
      Shape(4, {0, 0, 0, 1, 0, 0}, {0, 1, 2, 1, 0, 0}),
      Shape(4, {0, 1, 2, 1, 0, 0}, {0, 0, 0, 1, 0, 0}),
      Shape(4, {1, 1, 1, 0, 0, 0}, {0, 1, 2, 1, 0, 0})}},
    {{Shape(3, {0, 1, 2, 0, 0, 0}, {0, 0, 0, 0, 0, 0}),
      Shape(3, {0, 1, 2, 0, 0, 0}, {0, 1, 2, 0, 0, 0}),
      Shape(3, {0, 0, 0, 0, 0, 0}, {0, 1, 2, 0, 0, 0}),
      Shape(3, {2, 1, 0, 0, 0, 0}, {0, 1, 2, 0, 0, 0})}},
    {{Shape(2, {0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}),
      Shape(2, {0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}),
      Shape(2, {0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}),
      Shape(2, {1, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0})}},
}}};

TFromOne<TBoard, 2> Boards;

const TShipShape& ShapeOf(const TBoard& board, std::uint8_t ship)
{
    return ShipShapes[ship][board.Ships[ship].Orientation & 3];
}

namespace {

void FillDecks(TBoard& board, std::uint8_t ship, std::uint8_t code)
{
    const TShipPlace& place = board.Ships[ship];
    const TShipShape& shape = ShapeOf(board, ship);
    for (int k = 0; k < shape.DeckCount; ++k) {
        const long long x = static_cast<long long>(place.X) + shape.DX[k];
        const long long y = static_cast<long long>(place.Y) + shape.DY[k];
        assert(InsideGrid(x, y) && "a ship is stamped or erased only where it fits");
        if (InsideGrid(x, y))
            board.Grid[x][y] = code;
    }
}

// The fit rule for one candidate placement. Arithmetic is done wide, so origins
// anywhere in the 32-bit range simply fail instead of overflowing.
bool Fits(const TBoard& board, const TShipShape& shape, long long X, long long Y)
{
    for (int k = 0; k < shape.DeckCount; ++k) {
        const long long cx = X + shape.DX[k];
        const long long cy = Y + shape.DY[k];
        if (!InsideGrid(cx, cy))
            return false;
        for (long long nx = cx - 1; nx <= cx + 1; ++nx)
            for (long long ny = cy - 1; ny <= cy + 1; ++ny)
                if (InsideGrid(nx, ny) && board.Grid[nx][ny] != cellWater)
                    return false;
    }
    return true;
}

} // namespace

void StampShip(TBoard& board, std::uint8_t ship)
{
    FillDecks(board, ship, cellDeck);
}

void EraseShip(TBoard& board, std::uint8_t ship)
{
    FillDecks(board, ship, cellWater);
}

std::uint8_t ShipAt(std::int32_t x, std::int32_t y, const TBoard& board)
{
    std::uint8_t result = 0;
    for (std::uint8_t s = 1; s <= ShipCount; ++s) {
        const TShipPlace& place = board.Ships[s];
        const TShipShape& shape = ShapeOf(board, s);
        for (int k = 0; k < shape.DeckCount; ++k)
            if (static_cast<long long>(place.X) + shape.DX[k] == x && static_cast<long long>(place.Y) + shape.DY[k] == y)
                result = s; // no early exit: of two claimants the higher number wins
    }
    return result;
}

std::int32_t CountIntactDecks(const TBoard& board)
{
    std::int32_t count = 0;
    for (const auto& column : board.Grid)
        for (std::uint8_t cell : column)
            count += cell == cellDeck;
    return count;
}

bool IsShipSunkAt(std::int32_t x, std::int32_t y, const TBoard& board)
{
    const std::uint8_t ship = ShipAt(x, y, board);
    if (ship == 0)
        return false;
    const TShipPlace& place = board.Ships[ship];
    const TShipShape& shape = ShapeOf(board, ship);
    for (int k = 0; k < shape.DeckCount; ++k) {
        const long long cx = static_cast<long long>(place.X) + shape.DX[k];
        const long long cy = static_cast<long long>(place.Y) + shape.DY[k];
        if (InsideGrid(cx, cy) && board.Grid[cx][cy] == cellDeck)
            return false;
    }
    return true;
}

bool CanPlaceShip(const TBoard& board, std::uint8_t ship, std::int32_t X, std::int32_t Y)
{
    return Fits(board, ShapeOf(board, ship), X, Y);
}

bool CanRotateShip(const TBoard& board, std::uint8_t ship)
{
    const TShipPlace& place = board.Ships[ship];
    return Fits(board, ShipShapes[ship][(place.Orientation + 1) & 3], place.X, place.Y);
}

void RotateShip(TBoard& board, std::uint8_t ship)
{
    std::uint8_t& orientation = board.Ships[ship].Orientation;
    orientation = orientation >= 3 ? 0 : orientation + 1;
}

void SetShipPos(TBoard& board, std::uint8_t ship, std::int32_t X, std::int32_t Y)
{
    board.Ships[ship].X = X;
    board.Ships[ship].Y = Y;
}

TShipPlace MakeShipPlace(std::int32_t X, std::int32_t Y, std::uint8_t orientation)
{
    return TShipPlace{X, Y, orientation};
}

void PlaceDefaultFleet(TBoard& board)
{
    board.Grid = {};
    board.Ships[1] = MakeShipPlace(5, 5, 0);
    board.Ships[2] = MakeShipPlace(12, 2, 1);
    board.Ships[3] = MakeShipPlace(2, 10, 0);
    board.Ships[4] = MakeShipPlace(15, 12, 0);
    board.Ships[5] = MakeShipPlace(7, 15, 0);
    board.Ships[6] = MakeShipPlace(2, 17, 1);
    for (std::uint8_t s = 1; s <= ShipCount; ++s)
        StampShip(board, s);
}

void PlaceRandomFleet(TBoard& board)
{
    Randomize();
    board.Grid = {};
    for (std::uint8_t s = 1; s <= ShipCount; ++s) {
        // Always ends: the neighbourhoods of at most 22 earlier decks cannot
        // cover every place of the next ship on a 20 × 20 sea.
        for (;;) {
            const auto x = static_cast<std::int32_t>(Random(GridSize));
            const auto y = static_cast<std::int32_t>(Random(GridSize));
            const auto orientation = static_cast<std::uint8_t>(Random(4));
            board.Ships[s] = MakeShipPlace(x, y, orientation);
            if (CanPlaceShip(board, s, x, y))
                break;
        }
        StampShip(board, s);
    }
}
