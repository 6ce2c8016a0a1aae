// The records of a player's sea and fleet, the constant shape table, and the
// operations on one board: stamping, erasing, finding, counting, and the fit
// rule with the two fleet layouts built on it. Plain values; no window system.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

class Random;

inline constexpr int GridSize = 20;
inline constexpr int CellCount = GridSize * GridSize;

// Cell (x, y) lives at element x * 20 + y: a column's 20 cells lie together.
using CellGrid = std::array<std::array<std::uint8_t, GridSize>, GridSize>;
static_assert(sizeof(CellGrid) == 400);

// What a cell of a grid holds.
enum : std::uint8_t {
    CellWater = 0,
    CellDeck = 1,
    CellHit = 2,
    CellMark = 3, // only ever in a view, never on a board
    CellMiss = 4,
};

struct Cell {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

inline constexpr bool InsideGrid(long long x, long long y)
{
    return x >= 0 && x < GridSize && y >= 0 && y < GridSize;
}

// As a player reads the board: row by row, each row from the left.
inline constexpr bool InReadingOrder(const Cell& a, const Cell& b)
{
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

// An array numbered from 1, as the game numbers ships and players.
template <typename T, std::size_t N>
struct OneBased {
    std::array<T, N> items{};

    constexpr T& operator[](std::size_t i)
    {
        assert(i >= 1 && i <= N);
        return items[i - 1];
    }
    constexpr const T& operator[](std::size_t i) const
    {
        assert(i >= 1 && i <= N);
        return items[i - 1];
    }
    friend constexpr bool operator==(const OneBased&, const OneBased&) = default;
};

inline constexpr std::uint8_t ShipCount = 6;
inline constexpr int FleetDecks = 24;

struct ShipPlace {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t orientation = 0; // 0 … 3, which entry of ShipShapes gives the decks

    friend constexpr bool operator==(const ShipPlace&, const ShipPlace&) = default;
};

struct Board {
    CellGrid grid{};
    OneBased<ShipPlace, ShipCount> ships;

    friend constexpr bool operator==(const Board&, const Board&) = default;
};

// Offsets are never negative and the smallest of each is 0, so (x, y) of the
// ship's place is the top-left corner of its bounding rectangle.
struct ShipShape {
    std::int32_t deckCount;
    std::array<std::int32_t, 6> dx;
    std::array<std::int32_t, 6> dy;
};

// ShipShapes[ship 1 … 6][orientation 0 … 3]
extern const OneBased<std::array<ShipShape, 4>, ShipCount> ShipShapes;

const ShipShape& ShapeOf(const Board& board, std::uint8_t ship);

// Every deck must lie inside the grid; a deck that does not is skipped.
void StampShip(Board& board, std::uint8_t ship);
void EraseShip(Board& board, std::uint8_t ship);
// 0 when no ship covers (x, y), for any x and y; the grid is not consulted.
std::uint8_t ShipAt(std::int32_t x, std::int32_t y, const Board& board);
// The ship's decks in reading order; the first of them is where a player
// reading the board meets the ship.
std::vector<Cell> DecksInReadingOrder(const Board& board, std::uint8_t ship);
// The fleet's ships in the order a player reading the board meets them.
std::vector<std::uint8_t> ShipsInReadingOrder(const Board& board);
std::int32_t CountIntactDecks(const Board& board);
// False for a cell that no ship covers.
bool IsShipSunkAt(std::int32_t x, std::int32_t y, const Board& board);

// The ship under test must be erased from the grid while it is tested.
bool CanPlaceShip(const Board& board, std::uint8_t ship, std::int32_t x, std::int32_t y);
bool CanRotateShip(const Board& board, std::uint8_t ship);
void RotateShip(Board& board, std::uint8_t ship);
void SetShipPos(Board& board, std::uint8_t ship, std::int32_t x, std::int32_t y);
ShipPlace MakeShipPlace(std::int32_t x, std::int32_t y, std::uint8_t orientation);
void PlaceDefaultFleet(Board& board);
// Draws from the generator as it stands; whoever wants a layout that follows
// from the clock alone reseeds it first.
void PlaceRandomFleet(Board& board, Random& random);
