// The fleet model: the shape table, stamping and finding ships, the fit rule
// at every edge, and the fixed and random layouts. Where a rule is easier to
// state than the code that applies it (a rectangle, a distance), the rule is
// the oracle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "fleet.h"
#include "random.h"

namespace {

using CellPair = std::pair<long long, long long>;
using CellSet = std::set<CellPair>;

struct Size {
    int w;
    int h;
};

constexpr int DeckCounts[ShipCount] = {6, 5, 4, 4, 3, 2};

// Width × height of the rectangle each entry fills, [ship − 1][orientation].
constexpr Size Rectangles[ShipCount][4] = {
    {{4, 2}, {2, 4}, {4, 2}, {2, 4}},
    {{5, 1}, {5, 5}, {1, 5}, {5, 5}},
    {{4, 1}, {4, 4}, {1, 4}, {4, 4}},
    {{3, 2}, {2, 3}, {3, 2}, {2, 3}},
    {{3, 1}, {3, 3}, {1, 3}, {3, 3}},
    {{2, 1}, {2, 2}, {1, 2}, {2, 2}},
};

Size RectangleOf(int ship, int orientation)
{
    return Rectangles[ship - 1][orientation & 3];
}

bool RectangleInside(int ship, int orientation, long long x, long long y)
{
    const Size size = RectangleOf(ship, orientation);
    return x >= 0 && y >= 0 && x + size.w <= GridSize && y + size.h <= GridSize;
}

std::vector<CellPair> ShapeCellList(const ShipShape& shape, long long x = 0, long long y = 0)
{
    std::vector<CellPair> cells;
    for (int k = 0; k < shape.deckCount; ++k)
        cells.emplace_back(x + shape.dx[k], y + shape.dy[k]);
    return cells;
}

CellSet ShapeCells(const ShipShape& shape, long long x = 0, long long y = 0)
{
    const std::vector<CellPair> list = ShapeCellList(shape, x, y);
    return {list.begin(), list.end()};
}

CellSet ShipCells(const Board& board, int ship)
{
    const ShipPlace& place = board.ships[ship];
    return ShapeCells(ShipShapes[ship][place.orientation], place.x, place.y);
}

CellSet CellsReading(const Board& board, std::uint8_t code)
{
    CellSet cells;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (board.grid[x][y] == code)
                cells.emplace(x, y);
    return cells;
}

long long Chebyshev(CellPair a, CellPair b)
{
    return std::max(a.first > b.first ? a.first - b.first : b.first - a.first,
                    a.second > b.second ? a.second - b.second : b.second - a.second);
}

void FillGrid(Board& board, std::uint8_t code)
{
    for (auto& column : board.grid)
        column.fill(code);
}

// The fixed layout written out by hand, decks and all, so that it is checked
// against something other than the code that lays it.
struct FixedShip {
    ShipPlace place;
    std::vector<CellPair> decks;
};

const std::vector<FixedShip> FixedLayout = {
    {{5, 5, 0}, {{5, 5}, {6, 5}, {7, 5}, {6, 6}, {7, 6}, {8, 6}}},
    {{12, 2, 1}, {{12, 2}, {13, 3}, {14, 4}, {15, 5}, {16, 6}}},
    {{2, 10, 0}, {{2, 10}, {3, 10}, {4, 10}, {5, 10}}},
    {{15, 12, 0}, {{15, 13}, {16, 13}, {17, 13}, {16, 12}}},
    {{7, 15, 0}, {{7, 15}, {8, 15}, {9, 15}}},
    {{2, 17, 1}, {{2, 17}, {3, 18}}},
};

using FleetTest = ::testing::Test;

// A generator seeded as the game seeds it from a clock that reads `reading`.
Random SeededAt(std::uint32_t reading)
{
    Random random([reading] { return reading; });
    random.ReseedFromClock();
    return random;
}

// ---------------------------------------------------------------- shape table

TEST(ShipShapesTest, EveryEntryFillsItsRectangleFromTheOrigin)
{
    for (int ship = 1; ship <= ShipCount; ++ship) {
        for (int o = 0; o < 4; ++o) {
            SCOPED_TRACE(testing::Message() << "ship " << ship << " orientation " << o);
            const ShipShape& shape = ShipShapes[ship][o];
            ASSERT_EQ(shape.deckCount, DeckCounts[ship - 1]);
            int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
            for (int k = 0; k < shape.deckCount; ++k) {
                EXPECT_GE(shape.dx[k], 0) << "deck " << k;
                EXPECT_GE(shape.dy[k], 0) << "deck " << k;
                minX = std::min(minX, shape.dx[k]);
                minY = std::min(minY, shape.dy[k]);
                maxX = std::max(maxX, shape.dx[k]);
                maxY = std::max(maxY, shape.dy[k]);
            }
            EXPECT_EQ(minX, 0);
            EXPECT_EQ(minY, 0);
            EXPECT_EQ(maxX + 1, RectangleOf(ship, o).w);
            EXPECT_EQ(maxY + 1, RectangleOf(ship, o).h);
            EXPECT_EQ(ShapeCells(shape).size(), static_cast<std::size_t>(shape.deckCount)) << "two decks share a cell";
            for (int k = shape.deckCount; k < 6; ++k) {
                EXPECT_EQ(shape.dx[k], 0) << "unused slot " << k;
                EXPECT_EQ(shape.dy[k], 0) << "unused slot " << k;
            }
        }
    }
    for (int o = 0; o < 4; ++o) {
        int decks = 0;
        for (int ship = 1; ship <= ShipCount; ++ship)
            decks += ShipShapes[ship][o].deckCount;
        EXPECT_EQ(decks, FleetDecks) << "orientation " << o;
    }
}

TEST(ShipShapesTest, StraightShipsRunAlongXDownRightAlongYDownLeft)
{
    for (int ship : {2, 3, 5, 6}) {
        const int n = DeckCounts[ship - 1];
        std::vector<CellPair> expected[4];
        for (int k = 0; k < n; ++k) {
            expected[0].emplace_back(k, 0);
            expected[1].emplace_back(k, k);
            expected[2].emplace_back(0, k);
            expected[3].emplace_back(n - 1 - k, k);
        }
        for (int o = 0; o < 4; ++o) {
            SCOPED_TRACE(testing::Message() << "ship " << ship << " orientation " << o);
            EXPECT_EQ(ShapeCellList(ShipShapes[ship][o]), expected[o]);
        }
    }
}

TEST(ShipShapesTest, ShipOneAlternatesBetweenLyingAndStanding)
{
    CellSet lying;  // row 0 at columns 0 … 2, row 1 shifted one to the right
    CellSet standing; // column 1 at rows 0 … 2, column 0 shifted one down
    for (int i = 0; i < 3; ++i) {
        lying.insert({{i, 0}, {i + 1, 1}});
        standing.insert({{1, i}, {0, i + 1}});
    }
    EXPECT_EQ(ShapeCells(ShipShapes[1][0]), lying);
    EXPECT_EQ(ShapeCells(ShipShapes[1][2]), lying);
    EXPECT_EQ(ShapeCells(ShipShapes[1][1]), standing);
    EXPECT_EQ(ShapeCells(ShipShapes[1][3]), standing);
}

// Ship 4 is a bar of three with a fourth deck beside the middle one; each
// turn carries that deck a quarter clockwise on the screen (y grows down).
TEST(ShipShapesTest, TheTTurnsItsOddDeckClockwiseFromUp)
{
    CellPair direction[4];
    for (int o = 0; o < 4; ++o) {
        SCOPED_TRACE(testing::Message() << "orientation " << o);
        const std::vector<CellPair> decks = ShapeCellList(ShipShapes[4][o]);
        ASSERT_EQ(decks.size(), 4u);
        bool found = false;
        for (std::size_t odd = 0; odd < 4 && !found; ++odd) {
            std::vector<CellPair> bar;
            for (std::size_t k = 0; k < 4; ++k)
                if (k != odd)
                    bar.push_back(decks[k]);
            std::sort(bar.begin(), bar.end());
            const bool row = bar[0].second == bar[1].second && bar[1].second == bar[2].second &&
                             bar[1].first == bar[0].first + 1 && bar[2].first == bar[0].first + 2;
            const bool column = bar[0].first == bar[1].first && bar[1].first == bar[2].first &&
                                bar[1].second == bar[0].second + 1 && bar[2].second == bar[0].second + 2;
            if (!row && !column)
                continue;
            const CellPair step{decks[odd].first - bar[1].first, decks[odd].second - bar[1].second};
            // beside the middle, across the bar
            if ((row && step.first == 0 && (step.second == 1 || step.second == -1)) ||
                (column && step.second == 0 && (step.first == 1 || step.first == -1))) {
                direction[o] = step;
                found = true;
            }
        }
        ASSERT_TRUE(found) << "not a T";
    }
    EXPECT_EQ(direction[0], CellPair(0, -1)) << "orientation 0 points up";
    for (int o = 0; o < 4; ++o) {
        const CellPair next = direction[(o + 1) & 3];
        EXPECT_EQ(next, CellPair(-direction[o].second, direction[o].first)) << "turn from orientation " << o;
    }
}

// ------------------------------------------------------------- board records

TEST_F(FleetTest, GridIsStoredColumnByColumn)
{
    Board board;
    board.ships[3] = MakeShipPlace(6, 9, 0); // along x: (6, 9) … (9, 9)
    StampShip(board, 3);
    unsigned char bytes[400];
    std::memcpy(bytes, &board.grid, sizeof bytes);
    for (int i = 0; i < 400; ++i) {
        const bool deck = i == 6 * 20 + 9 || i == 7 * 20 + 9 || i == 8 * 20 + 9 || i == 9 * 20 + 9;
        EXPECT_EQ(bytes[i], deck ? CellDeck : CellWater) << "byte " << i;
    }
}

TEST_F(FleetTest, StampAndEraseWriteTheirCodeOverWhateverLies)
{
    struct Case {
        int ship;
        ShipPlace place;
        std::vector<CellPair> decks;
    };
    const Case cases[] = {
        {2, {0, 0, 3}, {{4, 0}, {3, 1}, {2, 2}, {1, 3}, {0, 4}}},
        {4, {10, 10, 0}, {{10, 11}, {11, 11}, {12, 11}, {11, 10}}},
        {1, {16, 16, 1}, {{17, 16}, {17, 17}, {17, 18}, {16, 17}, {16, 18}, {16, 19}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ship " << c.ship);
        const CellSet decks(c.decks.begin(), c.decks.end());

        Board board;
        board.ships[c.ship] = c.place;
        StampShip(board, c.ship);
        EXPECT_EQ(CellsReading(board, CellDeck), decks);
        EXPECT_EQ(CellsReading(board, CellWater).size(), 400u - decks.size());
        EraseShip(board, c.ship);
        Board untouched;
        untouched.ships[c.ship] = c.place;
        EXPECT_EQ(board, untouched) << "stamp then erase leaves water";

        // Over struck cells: stamping writes decks, erasing writes water even
        // on a deck that was hit; the record stays as it was.
        FillGrid(board, CellMiss);
        for (const CellPair& d : c.decks)
            board.grid[d.first][d.second] = CellHit;
        StampShip(board, c.ship);
        EXPECT_EQ(CellsReading(board, CellDeck), decks);
        EraseShip(board, c.ship);
        EXPECT_EQ(CellsReading(board, CellWater), decks);
        EXPECT_EQ(CellsReading(board, CellMiss).size(), 400u - decks.size());
        EXPECT_EQ(board.ships[c.ship], c.place);
    }
}

// Decks that hang over the grid are a caller's fault: debug builds stop on
// them, release builds skip them instead of writing past the grid.
#ifdef NDEBUG
TEST_F(FleetTest, StampAndEraseNeverWriteOutsideTheGrid)
{
    struct Guarded {
        std::array<std::uint8_t, 64> before;
        Board board;
        std::array<std::uint8_t, 64> after;
    };
    const std::int32_t origins[] = {INT_MIN, -7, -2, -1, 0, 9, 16, 18, 19, 20, INT_MAX};
    for (int ship = 1; ship <= ShipCount; ++ship)
        for (std::uint8_t o = 0; o < 4; ++o)
            for (std::int32_t x : origins)
                for (std::int32_t y : origins) {
                    SCOPED_TRACE(testing::Message() << "ship " << ship << " orientation " << int(o) << " at " << x << ", " << y);
                    Guarded guarded;
                    guarded.before.fill(0xAB);
                    guarded.after.fill(0xCD);
                    Board& board = guarded.board;
                    FillGrid(board, CellMiss);
                    for (std::uint8_t s = 1; s <= ShipCount; ++s)
                        board.ships[s] = MakeShipPlace(100 + s, 200 + s, s & 3);
                    board.ships[ship] = MakeShipPlace(x, y, o);
                    const OneBased<ShipPlace, ShipCount> records = board.ships;

                    CellSet inside;
                    for (const CellPair& c : ShapeCells(ShipShapes[ship][o], x, y))
                        if (InsideGrid(c.first, c.second))
                            inside.insert(c);

                    StampShip(board, ship);
                    EXPECT_EQ(CellsReading(board, CellDeck), inside);
                    EXPECT_EQ(CellsReading(board, CellMiss).size(), 400u - inside.size());
                    EraseShip(board, ship);
                    EXPECT_EQ(CellsReading(board, CellWater), inside);
                    EXPECT_EQ(CellsReading(board, CellMiss).size(), 400u - inside.size());

                    EXPECT_EQ(board.ships, records);
                    EXPECT_TRUE(std::all_of(guarded.before.begin(), guarded.before.end(), [](auto b) { return b == 0xAB; }));
                    EXPECT_TRUE(std::all_of(guarded.after.begin(), guarded.after.end(), [](auto b) { return b == 0xCD; }));
                }
}
#else
TEST_F(FleetTest, StampingADeckOutsideTheGridStopsADebugBuild)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Board board;
    board.ships[2] = MakeShipPlace(17, 0, 0);
    EXPECT_DEATH(StampShip(board, 2), "");
    board.ships[6] = MakeShipPlace(-1, 0, 0);
    EXPECT_DEATH(EraseShip(board, 6), "");
}
#endif

TEST_F(FleetTest, ShipAtNamesTheShipOfEveryCellFromTheRecordsAlone)
{
    Board board;
    PlaceDefaultFleet(board);
    std::map<CellPair, int> owner;
    for (int s = 1; s <= ShipCount; ++s)
        for (const CellPair& d : FixedLayout[s - 1].decks)
            owner[d] = s;

    // The grid plays no part: intact, struck or wiped, the answers are the same.
    Board struck = board;
    for (const CellPair& d : CellsReading(board, CellDeck))
        struck.grid[d.first][d.second] = CellHit;
    Board wiped = board;
    wiped.grid = {};

    for (const Board* b : {&board, &struck, &wiped})
        for (int x = -1; x <= GridSize; ++x)
            for (int y = -1; y <= GridSize; ++y) {
                const auto it = owner.find({x, y});
                EXPECT_EQ(ShipAt(x, y, *b), it == owner.end() ? 0 : it->second) << "at " << x << ", " << y;
            }
    for (std::int32_t v : {INT_MIN, INT_MAX})
        EXPECT_EQ(ShipAt(v, v, board), 0);
}

TEST_F(FleetTest, ShipAtGivesTheHigherNumberWhereTwoRecordsOverlap)
{
    Board board;
    board.ships[2] = MakeShipPlace(3, 3, 0); // (3, 3) … (7, 3)
    board.ships[5] = MakeShipPlace(5, 1, 2); // (5, 1) (5, 2) (5, 3)
    board.ships[1] = MakeShipPlace(0, 0, 0); // (0, 0) … (3, 1)
    board.ships[3] = MakeShipPlace(10, 10, 0);
    board.ships[4] = MakeShipPlace(10, 15, 0);
    board.ships[6] = MakeShipPlace(15, 3, 0);
    EXPECT_EQ(ShipAt(5, 3, board), 5);
    EXPECT_EQ(ShipAt(4, 3, board), 2);
    EXPECT_EQ(ShipAt(5, 2, board), 5);
}

TEST_F(FleetTest, ShipAtReachesOriginsAtTheEndsOfTheIntegerRange)
{
    Board board;
    for (std::uint8_t s = 1; s <= ShipCount; ++s)
        board.ships[s] = MakeShipPlace(50 * s, 50 * s, 0);
    board.ships[2] = MakeShipPlace(INT_MAX - 4, INT_MIN, 0); // along x up to INT_MAX
    board.ships[6] = MakeShipPlace(INT_MIN, INT_MAX - 1, 2);  // along y up to INT_MAX
    EXPECT_EQ(ShipAt(INT_MAX, INT_MIN, board), 2);
    EXPECT_EQ(ShipAt(INT_MAX - 4, INT_MIN, board), 2);
    EXPECT_EQ(ShipAt(INT_MIN, INT_MAX, board), 6);
    EXPECT_EQ(ShipAt(INT_MIN, INT_MIN, board), 0);
}

TEST_F(FleetTest, CountIntactDecksCountsOnlyUnstruckDecks)
{
    Board board;
    PlaceDefaultFleet(board);
    EXPECT_EQ(CountIntactDecks(board), 24);
    board.grid[0][0] = CellMiss;
    board.grid[19][19] = CellMiss;
    int left = 24;
    for (const FixedShip& ship : FixedLayout)
        for (const CellPair& d : ship.decks) {
            board.grid[d.first][d.second] = CellHit;
            EXPECT_EQ(CountIntactDecks(board), --left);
        }
    EXPECT_EQ(CellsReading(board, CellHit).size(), 24u) << "struck decks stay struck";
    EXPECT_EQ(CellsReading(board, CellMiss).size(), 2u);
}

TEST_F(FleetTest, AShipIsSunkAtEveryDeckOnceItsLastDeckIsHit)
{
    Board board;
    PlaceDefaultFleet(board);
    // Sink the ships one after another, each from its last deck backwards,
    // so that the intact deck that keeps a ship afloat is its first one too.
    for (int s = 1; s <= ShipCount; ++s) {
        const std::vector<CellPair>& decks = FixedLayout[s - 1].decks;
        for (std::size_t k = decks.size(); k-- > 0;) {
            board.grid[decks[k].first][decks[k].second] = CellHit;
            const bool sunk = k == 0;
            for (int t = 1; t <= ShipCount; ++t)
                for (const CellPair& d : FixedLayout[t - 1].decks) {
                    const bool expected = t < s || (t == s && sunk);
                    EXPECT_EQ(IsShipSunkAt(d.first, d.second, board), expected)
                        << "ship " << t << " at " << d.first << ", " << d.second << " after deck " << k << " of ship " << s;
                }
        }
    }
}

// No caller asks about open water, but the answer must still be a plain no,
// also on a board where every ship is sunk and "no deck left" is true of
// anything that is not a ship.
TEST_F(FleetTest, IsShipSunkAtIsFalseWhereNoShipLies)
{
    Board board;
    PlaceDefaultFleet(board);
    for (const CellPair& d : CellsReading(board, CellDeck))
        board.grid[d.first][d.second] = CellHit;
    std::set<CellPair> decks;
    for (const FixedShip& ship : FixedLayout)
        decks.insert(ship.decks.begin(), ship.decks.end());
    for (int x = -1; x <= GridSize; ++x)
        for (int y = -1; y <= GridSize; ++y)
            EXPECT_EQ(IsShipSunkAt(x, y, board), decks.count({x, y}) == 1) << "at " << x << ", " << y;
    for (std::int32_t v : {INT_MIN, INT_MAX}) {
        EXPECT_FALSE(IsShipSunkAt(v, 0, board));
        EXPECT_FALSE(IsShipSunkAt(0, v, board));
    }
}

// ------------------------------------------------------------------ fit rule

TEST_F(FleetTest, OnAnEmptyBoardAShipFitsExactlyWhereItsRectangleLiesInside)
{
    Board board;
    for (int ship = 1; ship <= ShipCount; ++ship)
        for (std::uint8_t o = 0; o < 4; ++o)
            for (int x = -6; x <= 25; ++x)
                for (int y = -6; y <= 25; ++y) {
                    board.ships[ship] = MakeShipPlace(x, y, o);
                    ASSERT_EQ(CanPlaceShip(board, ship, x, y), RectangleInside(ship, o, x, y))
                        << "ship " << ship << " orientation " << int(o) << " at " << x << ", " << y;
                    ASSERT_EQ(CanRotateShip(board, ship), RectangleInside(ship, o + 1, x, y))
                        << "turning ship " << ship << " from orientation " << int(o) << " at " << x << ", " << y;
                }
    EXPECT_EQ(board.grid, CellGrid{}) << "a fit test changes nothing";
}

TEST_F(FleetTest, CanPlaceShipIgnoresTheRecordedOrigin)
{
    Board board;
    board.ships[2] = MakeShipPlace(16, 0, 0); // would not fit where it is recorded
    EXPECT_TRUE(CanPlaceShip(board, 2, 15, 0));
    EXPECT_FALSE(CanPlaceShip(board, 2, 16, 0));
    board.ships[2] = MakeShipPlace(0, 0, 2);
    EXPECT_TRUE(CanPlaceShip(board, 2, 19, 15)) << "flush against the right and bottom edges";
    EXPECT_FALSE(CanPlaceShip(board, 2, 19, 16));
}

// Every code but water blocks its cell and the eight around it, corners
// included; a neighbour beyond the edge is simply not there.
class FitAgainstOneCell : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(FitAgainstOneCell, BlocksTheCellAndItsEightNeighbours)
{
    const CellPair blockers[] = {{0, 0}, {19, 0}, {0, 19}, {19, 19}, {0, 9}, {9, 0}, {19, 10}, {10, 19}, {9, 10}, {1, 18}};
    for (const CellPair& blocker : blockers) {
        Board board;
        board.grid[blocker.first][blocker.second] = GetParam();
        const Board before = board;
        for (int ship = 1; ship <= ShipCount; ++ship)
            for (std::uint8_t o = 0; o < 4; ++o) {
                board.ships[ship].orientation = o;
                for (int x = -1; x <= GridSize; ++x)
                    for (int y = -1; y <= GridSize; ++y) {
                        bool expected = RectangleInside(ship, o, x, y);
                        for (const CellPair& deck : ShapeCells(ShipShapes[ship][o], x, y))
                            expected = expected && Chebyshev(deck, blocker) >= 2;
                        ASSERT_EQ(CanPlaceShip(board, ship, x, y), expected)
                            << "ship " << ship << " orientation " << int(o) << " at " << x << ", " << y
                            << " against " << blocker.first << ", " << blocker.second;
                    }
                board.ships[ship].orientation = 0;
            }
        EXPECT_EQ(board, before);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCodeButWater, FitAgainstOneCell,
                         ::testing::Values(CellDeck, CellHit, CellMark, CellMiss),
                         [](const auto& info) { return "code" + std::to_string(info.param); });

TEST_F(FleetTest, ShipsMayNotTouchEvenAtACorner)
{
    Board board;
    board.ships[6] = MakeShipPlace(0, 0, 0); // (0, 0) (1, 0)
    StampShip(board, 6);
    struct Case {
        std::int32_t x, y;
        bool fits;
    };
    const Case cases[] = {
        {2, 1, false}, // first deck meets (1, 0) at a corner
        {2, 0, false}, // side by side
        {0, 1, false}, // right below
        {3, 0, true},
        {3, 1, true},
        {2, 2, true},
        {0, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ship 5 at " << c.x << ", " << c.y);
        EXPECT_EQ(CanPlaceShip(board, 5, c.x, c.y), c.fits);
    }
}

TEST_F(FleetTest, FarAwayOriginsFailWithoutOverflow)
{
    const std::int32_t far[] = {INT_MIN, INT_MIN + 1, -30, -7, 45, INT_MAX - 5, INT_MAX - 1, INT_MAX};
    const std::int32_t near[] = {0, 10};
    std::vector<std::pair<std::int32_t, std::int32_t>> origins;
    for (std::int32_t a : far) {
        for (std::int32_t b : far)
            origins.emplace_back(a, b);
        for (std::int32_t b : near) {
            origins.emplace_back(a, b);
            origins.emplace_back(b, a);
        }
    }
    Board board;
    PlaceDefaultFleet(board);
    const Board before = board;
    for (int ship = 1; ship <= ShipCount; ++ship) {
        EraseShip(board, ship);
        for (std::uint8_t o = 0; o < 4; ++o)
            for (const auto& [x, y] : origins) {
                SCOPED_TRACE(testing::Message() << "ship " << ship << " orientation " << int(o) << " at " << x << ", " << y);
                board.ships[ship].orientation = o;
                EXPECT_FALSE(CanPlaceShip(board, ship, x, y));
                const ShipPlace kept = board.ships[ship];
                board.ships[ship] = MakeShipPlace(x, y, o);
                EXPECT_FALSE(CanRotateShip(board, ship));
                board.ships[ship] = kept;
            }
        board.ships[ship] = before.ships[ship];
        StampShip(board, ship);
    }
    EXPECT_EQ(board, before);
}

TEST_F(FleetTest, TurningTestsTheNextOrientationInPlace)
{
    Board board;
    board.ships[2] = MakeShipPlace(0, 16, 0);
    EXPECT_FALSE(CanRotateShip(board, 2)) << "orientation 1 would reach (4, 20)";
    board.ships[2].orientation = 3; // itself out of the grid, but the turn leads to 0
    EXPECT_TRUE(CanRotateShip(board, 2));

    board.ships[1] = MakeShipPlace(16, 0, 0);
    ASSERT_TRUE(CanRotateShip(board, 1));
    RotateShip(board, 1);
    StampShip(board, 1);
    EXPECT_EQ(CellsReading(board, CellDeck), (CellSet{{17, 0}, {17, 1}, {17, 2}, {16, 1}, {16, 2}, {16, 3}}));

    // A neighbour blocks a turn as it blocks a move.
    Board crowded;
    crowded.ships[6] = MakeShipPlace(0, 3, 0); // (0, 3) (1, 3)
    StampShip(crowded, 6);
    crowded.ships[3] = MakeShipPlace(0, 0, 0); // (0, 0) … (3, 0); the diagonal would pass (2, 2)
    EXPECT_TRUE(CanPlaceShip(crowded, 3, 0, 0));
    EXPECT_FALSE(CanRotateShip(crowded, 3));
}

TEST_F(FleetTest, RotateAndSetShipPosChangeOnlyTheirOwnFields)
{
    Board board;
    PlaceDefaultFleet(board);
    const Board before = board;

    for (std::uint8_t o : {0, 1, 2, 3}) {
        board.ships[4].orientation = o;
        RotateShip(board, 4);
        EXPECT_EQ(board.ships[4].orientation, (o + 1) % 4);
    }
    board.ships[4] = before.ships[4];
    for (int turn = 0; turn < 4; ++turn)
        RotateShip(board, 4);
    EXPECT_EQ(board, before) << "four turns come back; the grid is not touched";

    SetShipPos(board, 3, -4, 31);
    EXPECT_EQ(board.ships[3], MakeShipPlace(-4, 31, before.ships[3].orientation));
    EXPECT_EQ(board.grid, before.grid);
    for (int s : {1, 2, 4, 5, 6})
        EXPECT_EQ(board.ships[s], before.ships[s]);

    const ShipPlace place = MakeShipPlace(INT_MIN, INT_MAX, 3);
    EXPECT_EQ(place.x, INT_MIN);
    EXPECT_EQ(place.y, INT_MAX);
    EXPECT_EQ(place.orientation, 3);
}

// ------------------------------------------------------------------- layouts

TEST_F(FleetTest, TheFixedLayoutIsTheSameOnAnyBoard)
{
    CellSet decks;
    for (const FixedShip& ship : FixedLayout)
        decks.insert(ship.decks.begin(), ship.decks.end());
    ASSERT_EQ(decks.size(), 24u);

    // The second board carries the leftovers of a played match.
    OneBased<Board, 2> boards;
    FillGrid(boards[2], CellMiss);
    boards[2].grid[6][5] = CellHit;
    for (std::uint8_t s = 1; s <= ShipCount; ++s)
        boards[2].ships[s] = MakeShipPlace(-s, 40 + s, 3);

    for (int player : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "board " << player);
        PlaceDefaultFleet(boards[player]);
        EXPECT_EQ(CellsReading(boards[player], CellDeck), decks);
        EXPECT_EQ(CellsReading(boards[player], CellWater).size(), 400u - 24u);
        for (int s = 1; s <= ShipCount; ++s) {
            EXPECT_EQ(boards[player].ships[s], FixedLayout[s - 1].place) << "ship " << s;
            EXPECT_EQ(ShipCells(boards[player], s), CellSet(FixedLayout[s - 1].decks.begin(), FixedLayout[s - 1].decks.end()));
        }
    }
    EXPECT_EQ(boards[1], boards[2]);
}

TEST_F(FleetTest, EachFixedShipFitsAndTurnsOnlyOnceErased)
{
    Board board;
    PlaceDefaultFleet(board);
    for (int s = 1; s <= ShipCount; ++s) {
        SCOPED_TRACE(testing::Message() << "ship " << s);
        const ShipPlace& place = board.ships[s];
        EXPECT_FALSE(CanPlaceShip(board, s, place.x, place.y)) << "its own decks block it";
        EXPECT_FALSE(CanRotateShip(board, s)) << "its own decks block it";
        EraseShip(board, s);
        EXPECT_TRUE(CanPlaceShip(board, s, place.x, place.y));
        EXPECT_TRUE(CanRotateShip(board, s));
        StampShip(board, s);
    }
}

// The fleet rules every layout must keep, told with a reason when broken.
testing::AssertionResult HoldsTheFleetRules(Board board)
{
    CellSet decks;
    std::vector<CellSet> ships(ShipCount + 1);
    for (int s = 1; s <= ShipCount; ++s) {
        const ShipPlace& place = board.ships[s];
        if (place.orientation > 3)
            return testing::AssertionFailure() << "ship " << s << " has orientation " << int(place.orientation);
        if (!RectangleInside(s, place.orientation, place.x, place.y))
            return testing::AssertionFailure() << "ship " << s << " leaves the grid at " << place.x << ", " << place.y;
        ships[s] = ShipCells(board, s);
        decks.insert(ships[s].begin(), ships[s].end());
    }
    if (CountIntactDecks(board) != FleetDecks)
        return testing::AssertionFailure() << CountIntactDecks(board) << " decks";
    if (CellsReading(board, CellDeck) != decks)
        return testing::AssertionFailure() << "the grid's decks are not the recorded ships";
    for (int s = 1; s <= ShipCount; ++s)
        for (int t = s + 1; t <= ShipCount; ++t)
            for (const CellPair& a : ships[s])
                for (const CellPair& b : ships[t])
                    if (Chebyshev(a, b) < 2)
                        return testing::AssertionFailure() << "ships " << s << " and " << t << " touch at " << a.first << ", " << a.second;
    for (int s = 1; s <= ShipCount; ++s) {
        EraseShip(board, s);
        if (!CanPlaceShip(board, s, board.ships[s].x, board.ships[s].y))
            return testing::AssertionFailure() << "ship " << s << ", erased, does not fit where it lies";
        StampShip(board, s);
    }
    return testing::AssertionSuccess();
}

std::uint32_t ReadingNumber(int i)
{
    return static_cast<std::uint32_t>(i) * 43'200u + static_cast<std::uint32_t>(i % 1000); // spread over the day
}

TEST_F(FleetTest, RandomLayoutsKeepTheFleetRules)
{
    Board board;
    FillGrid(board, CellMiss); // a played board first: the layout starts from open water
    board.grid[3][3] = CellHit;
    // Every ship ought to reach every edge of the grid now and then; a
    // draw over too small a range would keep some away.
    int least[ShipCount][2];
    int most[ShipCount][2];
    std::fill(&least[0][0], &least[0][0] + 2 * ShipCount, GridSize);
    std::fill(&most[0][0], &most[0][0] + 2 * ShipCount, 0);
    bool orientationSeen[ShipCount][4] = {};

    for (int i = 0; i < 2000; ++i) {
        const std::uint32_t reading = i == 1999 ? 86'399'999u : ReadingNumber(i);
        Random random = SeededAt(reading);
        PlaceRandomFleet(board, random);
        ASSERT_TRUE(HoldsTheFleetRules(board)) << "clock reading " << reading;
        for (int s = 1; s <= ShipCount; ++s) {
            const ShipPlace& p = board.ships[s];
            const Size size = RectangleOf(s, p.orientation);
            least[s - 1][0] = std::min(least[s - 1][0], p.x);
            least[s - 1][1] = std::min(least[s - 1][1], p.y);
            most[s - 1][0] = std::max(most[s - 1][0], p.x + size.w);
            most[s - 1][1] = std::max(most[s - 1][1], p.y + size.h);
            orientationSeen[s - 1][p.orientation] = true;
        }
    }
    for (int s = 1; s <= ShipCount; ++s) {
        SCOPED_TRACE(testing::Message() << "ship " << s);
        EXPECT_EQ(least[s - 1][0], 0);
        EXPECT_EQ(least[s - 1][1], 0);
        EXPECT_EQ(most[s - 1][0], GridSize);
        EXPECT_EQ(most[s - 1][1], GridSize);
        for (int o = 0; o < 4; ++o)
            EXPECT_TRUE(orientationSeen[s - 1][o]) << "orientation " << o;
    }
}

TEST_F(FleetTest, ALayoutFollowsFromTheGeneratorAlone)
{
    std::set<std::vector<std::int32_t>> distinct;
    for (std::uint32_t reading : {0u, 1u, 12'345u, 43'200'000u, 86'399'999u}) {
        SCOPED_TRACE(testing::Message() << "clock reading " << reading);
        Random random = SeededAt(reading);
        Board first;
        PlaceRandomFleet(first, random);

        // A different board to start from makes no difference.
        random = SeededAt(reading);
        Board second;
        PlaceDefaultFleet(second);
        second.grid[0][0] = CellMiss;
        PlaceRandomFleet(second, random);
        EXPECT_EQ(first, second);

        // The layout draws on from where the generator stands: it is not reseeded.
        random = SeededAt(reading);
        random.Below(20);
        Board moved;
        PlaceRandomFleet(moved, random);
        EXPECT_NE(moved, first);

        std::vector<std::int32_t> key;
        for (int s = 1; s <= ShipCount; ++s)
            key.insert(key.end(), {first.ships[s].x, first.ships[s].y, first.ships[s].orientation});
        distinct.insert(key);
    }
    EXPECT_EQ(distinct.size(), 5u) << "different readings, different layouts";
}

// Column, then row, then orientation, redrawn until the ship fits: on an
// empty sea the first ship's place follows from the seed alone.
TEST_F(FleetTest, TheFirstShipTakesTheFirstDrawThatFits)
{
    for (std::uint32_t reading : {7u, 5'000u, 86'000'000u}) {
        SCOPED_TRACE(testing::Message() << "clock reading " << reading);
        Random draws;
        draws.Seed(reading);
        ShipPlace expected;
        do {
            expected.x = static_cast<std::int32_t>(draws.Below(20));
            expected.y = static_cast<std::int32_t>(draws.Below(20));
            expected.orientation = static_cast<std::uint8_t>(draws.Below(4));
        } while (!RectangleInside(1, expected.orientation, expected.x, expected.y));

        Random random = SeededAt(reading);
        Board board;
        PlaceRandomFleet(board, random);
        EXPECT_EQ(board.ships[1], expected);
    }
}

} // namespace
