// The records of a player's sea and fleet, the constant shape table, and the
// operations on one board: stamping, erasing, finding, counting, and the fit
// rule with the two fleet layouts built on it. Plain data; no window system.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

inline constexpr int GridSize = 20;

// Cell (x, y) lives at element x * 20 + y: a column's 20 cells lie together.
using TCellGrid = std::array<std::array<std::uint8_t, GridSize>, GridSize>;
static_assert(sizeof(TCellGrid) == 400);

enum : std::uint8_t {
    cellWater = 0,
    cellDeck = 1,
    cellHit = 2,
    cellMark = 3, // only ever in the view, never on a board
    cellMiss = 4,
};

inline constexpr bool InsideGrid(long long x, long long y)
{
    return x >= 0 && x < GridSize && y >= 0 && y < GridSize;
}

// An array numbered from 1, as the game numbers ships and players.
template <typename T, std::size_t N>
struct TFromOne {
    std::array<T, N> Items{};

    constexpr T& operator[](std::size_t i)
    {
        assert(i >= 1 && i <= N);
        return Items[i - 1];
    }
    constexpr const T& operator[](std::size_t i) const
    {
        assert(i >= 1 && i <= N);
        return Items[i - 1];
    }
    friend constexpr bool operator==(const TFromOne&, const TFromOne&) = default;
};

inline constexpr std::uint8_t ShipCount = 6;
inline constexpr int FleetDecks = 24;

struct TShipPlace {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::uint8_t Orientation = 0; // 0 … 3, which entry of ShipShapes gives the decks

    friend constexpr bool operator==(const TShipPlace&, const TShipPlace&) = default;
};

struct TBoard {
    TCellGrid Grid{};
    TFromOne<TShipPlace, ShipCount> Ships;

    friend constexpr bool operator==(const TBoard&, const TBoard&) = default;
};

// Offsets are never negative and the smallest of each is 0, so (X, Y) is the
// top-left corner of the ship's bounding rectangle.
struct TShipShape {
    std::int32_t DeckCount;
    std::array<std::int32_t, 6> DX;
    std::array<std::int32_t, 6> DY;
};

// ShipShapes[ship 1 … 6][orientation 0 … 3]
extern const TFromOne<std::array<TShipShape, 4>, ShipCount> ShipShapes;

// Both players' boards, numbered 1 and 2; they live for the whole run.
extern TFromOne<TBoard, 2> Boards;

const TShipShape& ShapeOf(const TBoard& board, std::uint8_t ship);

// Every deck must lie inside the grid; a deck that does not is skipped.
void StampShip(TBoard& board, std::uint8_t ship);
void EraseShip(TBoard& board, std::uint8_t ship);
// 0 when no ship covers (x, y), for any x and y; the grid is not consulted.
std::uint8_t ShipAt(std::int32_t x, std::int32_t y, const TBoard& board);
std::int32_t CountIntactDecks(const TBoard& board);
// False for a cell that no ship covers.
bool IsShipSunkAt(std::int32_t x, std::int32_t y, const TBoard& board);

// The ship under test must be erased from the grid while it is tested.
bool CanPlaceShip(const TBoard& board, std::uint8_t ship, std::int32_t X, std::int32_t Y);
bool CanRotateShip(const TBoard& board, std::uint8_t ship);
void RotateShip(TBoard& board, std::uint8_t ship);
void SetShipPos(TBoard& board, std::uint8_t ship, std::int32_t X, std::int32_t Y);
TShipPlace MakeShipPlace(std::int32_t X, std::int32_t Y, std::uint8_t orientation);
void PlaceDefaultFleet(TBoard& board);
// Reseeds the program's generator from the clock first.
void PlaceRandomFleet(TBoard& board);
