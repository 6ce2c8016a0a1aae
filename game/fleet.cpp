/*
 * Works out which cells each ship covers, by adding its shape's offsets to its place, and builds
 * the finding, drawing, sinking and fitting of ships on that sum. A board holds the fleet twice:
 * places and orientations in `ships`, cell codes in `grid`. Moving or turning a ship changes only
 * the first, so it must be erased before and stamped after, or its old decks stay behind. Shots
 * show only in the grid, which is why the sunk test finds the ship by its place and then reads its
 * cells.
 */
#include "fleet.h"

#include <algorithm>

#include "random.h"

namespace {

// Entries past `count` are padding: each loop over a shape stops at deckCount, so the trailing
// zeros never become a deck at the origin.
constexpr ShipShape Shape(std::int32_t count, std::array<std::int32_t, 6> dx, std::array<std::int32_t, 6> dy)
{
    return ShipShape{count, dx, dy};
}

} // namespace

// The deck counts 6 + 5 + 4 + 4 + 3 + 2 add up to FleetDecks, 24, which the match compares with
// the hits to find a fleet sunk; the two must change together.
const OneBased<std::array<ShipShape, 4>, ShipCount> ShipShapes{{{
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

const ShipShape& ShapeOf(const Board& board, std::uint8_t ship)
{
    // The mask keeps the index within the four entries whatever the byte holds: 5 & 3 gives 1. The
    // ship number has no such guard beyond the assert in OneBased.
    return ShipShapes[ship][board.ships[ship].orientation & 3];
}

namespace {

// Reads the ship's present place and orientation, so erasing works only while these are still the
// ones it was stamped with.
void FillDecks(Board& board, std::uint8_t ship, std::uint8_t code)
{
    const ShipPlace& place = board.ships[ship];
    const ShipShape& shape = ShapeOf(board, ship);
    for (int k = 0; k < shape.deckCount; ++k) {
        const long long x = static_cast<long long>(place.x) + shape.dx[k];
        const long long y = static_cast<long long>(place.y) + shape.dy[k];
        assert(InsideGrid(x, y) && "a ship is stamped or erased only where it fits");
        // Where asserts are compiled out, this test alone keeps the write inside the array.
        if (InsideGrid(x, y))
            board.grid[x][y] = code;
    }
}

// The fit rule for one candidate placement. Arithmetic is done wide, so origins
// anywhere in the 32-bit range simply fail instead of overflowing.
bool Fits(const Board& board, const ShipShape& shape, long long x, long long y)
{
    for (int k = 0; k < shape.deckCount; ++k) {
        const long long cx = x + shape.dx[k];
        const long long cy = y + shape.dy[k];
        if (!InsideGrid(cx, cy))
            return false;
        // The 3 × 3 block around each deck must be water, so ships may not touch even at a corner.
        // Neighbours off the grid are skipped, which lets a ship lie along the edge. The ship's
        // own decks would count as an obstacle too, hence the need to erase it first.
        for (long long nx = cx - 1; nx <= cx + 1; ++nx)
            for (long long ny = cy - 1; ny <= cy + 1; ++ny)
                if (InsideGrid(nx, ny) && board.grid[nx][ny] != CellWater)
                    return false;
    }
    return true;
}

} // namespace

void StampShip(Board& board, std::uint8_t ship)
{
    FillDecks(board, ship, CellDeck);
}

void EraseShip(Board& board, std::uint8_t ship)
{
    FillDecks(board, ship, CellWater);
}

std::uint8_t ShipAt(std::int32_t x, std::int32_t y, const Board& board)
{
    // Stays 0 if no ship claims the cell. On a fresh Board all six ships have their place at (0,
    // 0), and the answer there is 6.
    std::uint8_t result = 0;
    for (std::uint8_t s = 1; s <= ShipCount; ++s) {
        const ShipPlace& place = board.ships[s];
        const ShipShape& shape = ShapeOf(board, s);
        for (int k = 0; k < shape.deckCount; ++k)
            if (static_cast<long long>(place.x) + shape.dx[k] == x && static_cast<long long>(place.y) + shape.dy[k] == y)
                result = s; // no early exit: of two claimants the higher number wins
    }
    return result;
}

std::vector<Cell> DecksInReadingOrder(const Board& board, std::uint8_t ship)
{
    const ShipShape& shape = ShapeOf(board, ship);
    const ShipPlace& place = board.ships[ship];
    std::vector<Cell> decks;
    for (int k = 0; k < shape.deckCount; ++k)
        decks.push_back({place.x + shape.dx[k], place.y + shape.dy[k]});
    // The table's order is not reading order: the T in orientation 0 lists (0, 1) first, but its
    // top deck (1, 0) is met first.
    std::sort(decks.begin(), decks.end(), InReadingOrder);
    return decks;
}

std::vector<std::uint8_t> ShipsInReadingOrder(const Board& board)
{
    std::vector<std::uint8_t> ships;
    for (std::uint8_t s = 1; s <= ShipCount; ++s)
        ships.push_back(s);
    // Ships compare by their first deck; front() is valid because no shape is empty. The default
    // fleet comes out as 2, 1, 3, 4, 5, 6, since ship 2 begins in row 2 and ship 1 in row 5.
    std::sort(ships.begin(), ships.end(), [&board](std::uint8_t a, std::uint8_t b) {
        return InReadingOrder(DecksInReadingOrder(board, a).front(), DecksInReadingOrder(board, b).front());
    });
    return ships;
}

std::int32_t CountIntactDecks(const Board& board)
{
    std::int32_t count = 0;
    // A hit deck reads CellHit and drops out, so a full fleet gives 24 and the next salvo shrinks
    // with each deck lost.
    for (const auto& column : board.grid)
        for (std::uint8_t cell : column)
            count += cell == CellDeck;
    return count;
}

bool IsShipSunkAt(std::int32_t x, std::int32_t y, const Board& board)
{
    const std::uint8_t ship = ShipAt(x, y, board);
    if (ship == 0)
        return false;
    const ShipPlace& place = board.ships[ship];
    const ShipShape& shape = ShapeOf(board, ship);
    for (int k = 0; k < shape.deckCount; ++k) {
        const long long cx = static_cast<long long>(place.x) + shape.dx[k];
        const long long cy = static_cast<long long>(place.y) + shape.dy[k];
        // One deck still reading CellDeck keeps the ship afloat. An erased ship has none and would
        // pass as sunk, so the fleet must be stamped when this is asked.
        if (InsideGrid(cx, cy) && board.grid[cx][cy] == CellDeck)
            return false;
    }
    return true;
}

bool CanPlaceShip(const Board& board, std::uint8_t ship, std::int32_t x, std::int32_t y)
{
    return Fits(board, ShapeOf(board, ship), x, y);
}

bool CanRotateShip(const Board& board, std::uint8_t ship)
{
    const ShipPlace& place = board.ships[ship];
    // Tests the orientation RotateShip would set next, 3 wrapping to 0, with the top-left corner
    // of the bounding rectangle kept where it is.
    return Fits(board, ShipShapes[ship][(place.orientation + 1) & 3], place.x, place.y);
}

void RotateShip(Board& board, std::uint8_t ship)
{
    std::uint8_t& orientation = board.ships[ship].orientation;
    orientation = orientation >= 3 ? 0 : orientation + 1;
}

void SetShipPos(Board& board, std::uint8_t ship, std::int32_t x, std::int32_t y)
{
    board.ships[ship].x = x;
    board.ships[ship].y = y;
}

ShipPlace MakeShipPlace(std::int32_t x, std::int32_t y, std::uint8_t orientation)
{
    return ShipPlace{x, y, orientation};
}

void PlaceDefaultFleet(Board& board)
{
    board.grid = {};
    // These places are stamped without a fit test, so any change to them must keep the ships
    // inside the grid and a cell of water between them.
    board.ships[1] = MakeShipPlace(5, 5, 0);
    board.ships[2] = MakeShipPlace(12, 2, 1);
    board.ships[3] = MakeShipPlace(2, 10, 0);
    board.ships[4] = MakeShipPlace(15, 12, 0);
    board.ships[5] = MakeShipPlace(7, 15, 0);
    board.ships[6] = MakeShipPlace(2, 17, 1);
    for (std::uint8_t s = 1; s <= ShipCount; ++s)
        StampShip(board, s);
}

void PlaceRandomFleet(Board& board, Random& random)
{
    board.grid = {};
    for (std::uint8_t s = 1; s <= ShipCount; ++s) {
        // Always ends: the neighbourhoods of at most 22 earlier decks cannot
        // cover every place of the next ship on a 20 × 20 sea.
        for (;;) {
            const auto x = static_cast<std::int32_t>(random.Below(GridSize));
            const auto y = static_cast<std::int32_t>(random.Below(GridSize));
            const auto orientation = static_cast<std::uint8_t>(random.Below(4));
            // The place is stored before the test because CanPlaceShip takes the orientation from
            // the board. A failed draw is simply overwritten by the next; nothing reaches the grid
            // until the ship fits.
            board.ships[s] = MakeShipPlace(x, y, orientation);
            if (CanPlaceShip(board, s, x, y))
                break;
        }
        // Stamped before the next ship is drawn, since the fit test sees earlier ships only
        // through the grid.
        StampShip(board, s);
    }
}
