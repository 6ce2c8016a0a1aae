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

using TCell = std::pair<long long, long long>;
using TCellSet = std::set<TCell>;

struct TSize {
    int W;
    int H;
};

constexpr int DeckCounts[ShipCount] = {6, 5, 4, 4, 3, 2};

// Width × height of the rectangle each entry fills, [ship − 1][orientation].
constexpr TSize Rectangles[ShipCount][4] = {
    {{4, 2}, {2, 4}, {4, 2}, {2, 4}},
    {{5, 1}, {5, 5}, {1, 5}, {5, 5}},
    {{4, 1}, {4, 4}, {1, 4}, {4, 4}},
    {{3, 2}, {2, 3}, {3, 2}, {2, 3}},
    {{3, 1}, {3, 3}, {1, 3}, {3, 3}},
    {{2, 1}, {2, 2}, {1, 2}, {2, 2}},
};

TSize RectangleOf(int ship, int orientation)
{
    return Rectangles[ship - 1][orientation & 3];
}

bool RectangleInside(int ship, int orientation, long long X, long long Y)
{
    const TSize size = RectangleOf(ship, orientation);
    return X >= 0 && Y >= 0 && X + size.W <= GridSize && Y + size.H <= GridSize;
}

std::vector<TCell> ShapeCellList(const TShipShape& shape, long long X = 0, long long Y = 0)
{
    std::vector<TCell> cells;
    for (int k = 0; k < shape.DeckCount; ++k)
        cells.emplace_back(X + shape.DX[k], Y + shape.DY[k]);
    return cells;
}

TCellSet ShapeCells(const TShipShape& shape, long long X = 0, long long Y = 0)
{
    const std::vector<TCell> list = ShapeCellList(shape, X, Y);
    return {list.begin(), list.end()};
}

TCellSet ShipCells(const TBoard& board, int ship)
{
    const TShipPlace& place = board.Ships[ship];
    return ShapeCells(ShipShapes[ship][place.Orientation], place.X, place.Y);
}

TCellSet CellsReading(const TBoard& board, std::uint8_t code)
{
    TCellSet cells;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (board.Grid[x][y] == code)
                cells.emplace(x, y);
    return cells;
}

long long Chebyshev(TCell a, TCell b)
{
    return std::max(a.first > b.first ? a.first - b.first : b.first - a.first,
                    a.second > b.second ? a.second - b.second : b.second - a.second);
}

void FillGrid(TBoard& board, std::uint8_t code)
{
    for (auto& column : board.Grid)
        column.fill(code);
}

// The fixed layout written out by hand, decks and all, so that it is checked
// against something other than the code that lays it.
struct TFixedShip {
    TShipPlace Place;
    std::vector<TCell> Decks;
};

const std::vector<TFixedShip> FixedLayout = {
    {{5, 5, 0}, {{5, 5}, {6, 5}, {7, 5}, {6, 6}, {7, 6}, {8, 6}}},
    {{12, 2, 1}, {{12, 2}, {13, 3}, {14, 4}, {15, 5}, {16, 6}}},
    {{2, 10, 0}, {{2, 10}, {3, 10}, {4, 10}, {5, 10}}},
    {{15, 12, 0}, {{15, 13}, {16, 13}, {17, 13}, {16, 12}}},
    {{7, 15, 0}, {{7, 15}, {8, 15}, {9, 15}}},
    {{2, 17, 1}, {{2, 17}, {3, 18}}},
};

// Boards is module state and the clock is replaceable: both go back to their
// start so that the shuffled order of cases cannot matter.
class FleetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Boards = {};
        SetClock({});
    }
    void TearDown() override
    {
        Boards = {};
        SetClock({});
    }
};

// ---------------------------------------------------------------- shape table

TEST(ShipShapesTest, EveryEntryFillsItsRectangleFromTheOrigin)
{
    for (int ship = 1; ship <= ShipCount; ++ship) {
        for (int o = 0; o < 4; ++o) {
            SCOPED_TRACE(testing::Message() << "ship " << ship << " orientation " << o);
            const TShipShape& shape = ShipShapes[ship][o];
            ASSERT_EQ(shape.DeckCount, DeckCounts[ship - 1]);
            int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
            for (int k = 0; k < shape.DeckCount; ++k) {
                EXPECT_GE(shape.DX[k], 0) << "deck " << k;
                EXPECT_GE(shape.DY[k], 0) << "deck " << k;
                minX = std::min(minX, shape.DX[k]);
                minY = std::min(minY, shape.DY[k]);
                maxX = std::max(maxX, shape.DX[k]);
                maxY = std::max(maxY, shape.DY[k]);
            }
            EXPECT_EQ(minX, 0);
            EXPECT_EQ(minY, 0);
            EXPECT_EQ(maxX + 1, RectangleOf(ship, o).W);
            EXPECT_EQ(maxY + 1, RectangleOf(ship, o).H);
            EXPECT_EQ(ShapeCells(shape).size(), static_cast<std::size_t>(shape.DeckCount)) << "two decks share a cell";
            for (int k = shape.DeckCount; k < 6; ++k) {
                EXPECT_EQ(shape.DX[k], 0) << "unused slot " << k;
                EXPECT_EQ(shape.DY[k], 0) << "unused slot " << k;
            }
        }
    }
    for (int o = 0; o < 4; ++o) {
        int decks = 0;
        for (int ship = 1; ship <= ShipCount; ++ship)
            decks += ShipShapes[ship][o].DeckCount;
        EXPECT_EQ(decks, FleetDecks) << "orientation " << o;
    }
}

TEST(ShipShapesTest, StraightShipsRunAlongXDownRightAlongYDownLeft)
{
    for (int ship : {2, 3, 5, 6}) {
        const int n = DeckCounts[ship - 1];
        std::vector<TCell> expected[4];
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
    TCellSet lying;  // row 0 at columns 0 … 2, row 1 shifted one to the right
    TCellSet standing; // column 1 at rows 0 … 2, column 0 shifted one down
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
    TCell direction[4];
    for (int o = 0; o < 4; ++o) {
        SCOPED_TRACE(testing::Message() << "orientation " << o);
        const std::vector<TCell> decks = ShapeCellList(ShipShapes[4][o]);
        ASSERT_EQ(decks.size(), 4u);
        bool found = false;
        for (std::size_t odd = 0; odd < 4 && !found; ++odd) {
            std::vector<TCell> bar;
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
            const TCell step{decks[odd].first - bar[1].first, decks[odd].second - bar[1].second};
            // beside the middle, across the bar
            if ((row && step.first == 0 && (step.second == 1 || step.second == -1)) ||
                (column && step.second == 0 && (step.first == 1 || step.first == -1))) {
                direction[o] = step;
                found = true;
            }
        }
        ASSERT_TRUE(found) << "not a T";
    }
    EXPECT_EQ(direction[0], TCell(0, -1)) << "orientation 0 points up";
    for (int o = 0; o < 4; ++o) {
        const TCell next = direction[(o + 1) & 3];
        EXPECT_EQ(next, TCell(-direction[o].second, direction[o].first)) << "turn from orientation " << o;
    }
}

// ------------------------------------------------------------- board records

TEST_F(FleetTest, GridIsStoredColumnByColumn)
{
    TBoard board;
    board.Ships[3] = MakeShipPlace(6, 9, 0); // along x: (6, 9) … (9, 9)
    StampShip(board, 3);
    unsigned char bytes[400];
    std::memcpy(bytes, &board.Grid, sizeof bytes);
    for (int i = 0; i < 400; ++i) {
        const bool deck = i == 6 * 20 + 9 || i == 7 * 20 + 9 || i == 8 * 20 + 9 || i == 9 * 20 + 9;
        EXPECT_EQ(bytes[i], deck ? cellDeck : cellWater) << "byte " << i;
    }
}

TEST_F(FleetTest, StampAndEraseWriteTheirCodeOverWhateverLies)
{
    struct TCase {
        int Ship;
        TShipPlace Place;
        std::vector<TCell> Decks;
    };
    const TCase cases[] = {
        {2, {0, 0, 3}, {{4, 0}, {3, 1}, {2, 2}, {1, 3}, {0, 4}}},
        {4, {10, 10, 0}, {{10, 11}, {11, 11}, {12, 11}, {11, 10}}},
        {1, {16, 16, 1}, {{17, 16}, {17, 17}, {17, 18}, {16, 17}, {16, 18}, {16, 19}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "ship " << c.Ship);
        const TCellSet decks(c.Decks.begin(), c.Decks.end());

        TBoard board;
        board.Ships[c.Ship] = c.Place;
        StampShip(board, c.Ship);
        EXPECT_EQ(CellsReading(board, cellDeck), decks);
        EXPECT_EQ(CellsReading(board, cellWater).size(), 400u - decks.size());
        EraseShip(board, c.Ship);
        TBoard untouched;
        untouched.Ships[c.Ship] = c.Place;
        EXPECT_EQ(board, untouched) << "stamp then erase leaves water";

        // Over struck cells: stamping writes decks, erasing writes water even
        // on a deck that was hit; the record stays as it was.
        FillGrid(board, cellMiss);
        for (const TCell& d : c.Decks)
            board.Grid[d.first][d.second] = cellHit;
        StampShip(board, c.Ship);
        EXPECT_EQ(CellsReading(board, cellDeck), decks);
        EraseShip(board, c.Ship);
        EXPECT_EQ(CellsReading(board, cellWater), decks);
        EXPECT_EQ(CellsReading(board, cellMiss).size(), 400u - decks.size());
        EXPECT_EQ(board.Ships[c.Ship], c.Place);
    }
}

// Decks that hang over the grid are a caller's fault: debug builds stop on
// them, release builds skip them instead of writing past the grid.
#ifdef NDEBUG
TEST_F(FleetTest, StampAndEraseNeverWriteOutsideTheGrid)
{
    struct TGuarded {
        std::array<std::uint8_t, 64> Before;
        TBoard Board;
        std::array<std::uint8_t, 64> After;
    };
    const std::int32_t origins[] = {INT_MIN, -7, -2, -1, 0, 9, 16, 18, 19, 20, INT_MAX};
    for (int ship = 1; ship <= ShipCount; ++ship)
        for (std::uint8_t o = 0; o < 4; ++o)
            for (std::int32_t X : origins)
                for (std::int32_t Y : origins) {
                    SCOPED_TRACE(testing::Message() << "ship " << ship << " orientation " << int(o) << " at " << X << ", " << Y);
                    TGuarded guarded;
                    guarded.Before.fill(0xAB);
                    guarded.After.fill(0xCD);
                    TBoard& board = guarded.Board;
                    FillGrid(board, cellMiss);
                    for (std::uint8_t s = 1; s <= ShipCount; ++s)
                        board.Ships[s] = MakeShipPlace(100 + s, 200 + s, s & 3);
                    board.Ships[ship] = MakeShipPlace(X, Y, o);
                    const TFromOne<TShipPlace, ShipCount> records = board.Ships;

                    TCellSet inside;
                    for (const TCell& c : ShapeCells(ShipShapes[ship][o], X, Y))
                        if (InsideGrid(c.first, c.second))
                            inside.insert(c);

                    StampShip(board, ship);
                    EXPECT_EQ(CellsReading(board, cellDeck), inside);
                    EXPECT_EQ(CellsReading(board, cellMiss).size(), 400u - inside.size());
                    EraseShip(board, ship);
                    EXPECT_EQ(CellsReading(board, cellWater), inside);
                    EXPECT_EQ(CellsReading(board, cellMiss).size(), 400u - inside.size());

                    EXPECT_EQ(board.Ships, records);
                    EXPECT_TRUE(std::all_of(guarded.Before.begin(), guarded.Before.end(), [](auto b) { return b == 0xAB; }));
                    EXPECT_TRUE(std::all_of(guarded.After.begin(), guarded.After.end(), [](auto b) { return b == 0xCD; }));
                }
}
#else
TEST_F(FleetTest, StampingADeckOutsideTheGridStopsADebugBuild)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TBoard board;
    board.Ships[2] = MakeShipPlace(17, 0, 0);
    EXPECT_DEATH(StampShip(board, 2), "");
    board.Ships[6] = MakeShipPlace(-1, 0, 0);
    EXPECT_DEATH(EraseShip(board, 6), "");
}
#endif

TEST_F(FleetTest, ShipAtNamesTheShipOfEveryCellFromTheRecordsAlone)
{
    TBoard board;
    PlaceDefaultFleet(board);
    std::map<TCell, int> owner;
    for (int s = 1; s <= ShipCount; ++s)
        for (const TCell& d : FixedLayout[s - 1].Decks)
            owner[d] = s;

    // The grid plays no part: intact, struck or wiped, the answers are the same.
    TBoard struck = board;
    for (const TCell& d : CellsReading(board, cellDeck))
        struck.Grid[d.first][d.second] = cellHit;
    TBoard wiped = board;
    wiped.Grid = {};

    for (const TBoard* b : {&board, &struck, &wiped})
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
    TBoard board;
    board.Ships[2] = MakeShipPlace(3, 3, 0); // (3, 3) … (7, 3)
    board.Ships[5] = MakeShipPlace(5, 1, 2); // (5, 1) (5, 2) (5, 3)
    board.Ships[1] = MakeShipPlace(0, 0, 0); // (0, 0) … (3, 1)
    board.Ships[3] = MakeShipPlace(10, 10, 0);
    board.Ships[4] = MakeShipPlace(10, 15, 0);
    board.Ships[6] = MakeShipPlace(15, 3, 0);
    EXPECT_EQ(ShipAt(5, 3, board), 5);
    EXPECT_EQ(ShipAt(4, 3, board), 2);
    EXPECT_EQ(ShipAt(5, 2, board), 5);
}

TEST_F(FleetTest, ShipAtReachesOriginsAtTheEndsOfTheIntegerRange)
{
    TBoard board;
    for (std::uint8_t s = 1; s <= ShipCount; ++s)
        board.Ships[s] = MakeShipPlace(50 * s, 50 * s, 0);
    board.Ships[2] = MakeShipPlace(INT_MAX - 4, INT_MIN, 0); // along x up to INT_MAX
    board.Ships[6] = MakeShipPlace(INT_MIN, INT_MAX - 1, 2);  // along y up to INT_MAX
    EXPECT_EQ(ShipAt(INT_MAX, INT_MIN, board), 2);
    EXPECT_EQ(ShipAt(INT_MAX - 4, INT_MIN, board), 2);
    EXPECT_EQ(ShipAt(INT_MIN, INT_MAX, board), 6);
    EXPECT_EQ(ShipAt(INT_MIN, INT_MIN, board), 0);
}

TEST_F(FleetTest, CountIntactDecksCountsOnlyUnstruckDecks)
{
    TBoard board;
    PlaceDefaultFleet(board);
    EXPECT_EQ(CountIntactDecks(board), 24);
    board.Grid[0][0] = cellMiss;
    board.Grid[19][19] = cellMiss;
    int left = 24;
    for (const TFixedShip& ship : FixedLayout)
        for (const TCell& d : ship.Decks) {
            board.Grid[d.first][d.second] = cellHit;
            EXPECT_EQ(CountIntactDecks(board), --left);
        }
    EXPECT_EQ(CellsReading(board, cellHit).size(), 24u) << "struck decks stay struck";
    EXPECT_EQ(CellsReading(board, cellMiss).size(), 2u);
}

TEST_F(FleetTest, AShipIsSunkAtEveryDeckOnceItsLastDeckIsHit)
{
    TBoard board;
    PlaceDefaultFleet(board);
    // Sink the ships one after another, each from its last deck backwards,
    // so that the intact deck that keeps a ship afloat is its first one too.
    for (int s = 1; s <= ShipCount; ++s) {
        const std::vector<TCell>& decks = FixedLayout[s - 1].Decks;
        for (std::size_t k = decks.size(); k-- > 0;) {
            board.Grid[decks[k].first][decks[k].second] = cellHit;
            const bool sunk = k == 0;
            for (int t = 1; t <= ShipCount; ++t)
                for (const TCell& d : FixedLayout[t - 1].Decks) {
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
    TBoard board;
    PlaceDefaultFleet(board);
    for (const TCell& d : CellsReading(board, cellDeck))
        board.Grid[d.first][d.second] = cellHit;
    std::set<TCell> decks;
    for (const TFixedShip& ship : FixedLayout)
        decks.insert(ship.Decks.begin(), ship.Decks.end());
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
    TBoard board;
    for (int ship = 1; ship <= ShipCount; ++ship)
        for (std::uint8_t o = 0; o < 4; ++o)
            for (int X = -6; X <= 25; ++X)
                for (int Y = -6; Y <= 25; ++Y) {
                    board.Ships[ship] = MakeShipPlace(X, Y, o);
                    ASSERT_EQ(CanPlaceShip(board, ship, X, Y), RectangleInside(ship, o, X, Y))
                        << "ship " << ship << " orientation " << int(o) << " at " << X << ", " << Y;
                    ASSERT_EQ(CanRotateShip(board, ship), RectangleInside(ship, o + 1, X, Y))
                        << "turning ship " << ship << " from orientation " << int(o) << " at " << X << ", " << Y;
                }
    EXPECT_EQ(board.Grid, TCellGrid{}) << "a fit test changes nothing";
}

TEST_F(FleetTest, CanPlaceShipIgnoresTheRecordedOrigin)
{
    TBoard board;
    board.Ships[2] = MakeShipPlace(16, 0, 0); // would not fit where it is recorded
    EXPECT_TRUE(CanPlaceShip(board, 2, 15, 0));
    EXPECT_FALSE(CanPlaceShip(board, 2, 16, 0));
    board.Ships[2] = MakeShipPlace(0, 0, 2);
    EXPECT_TRUE(CanPlaceShip(board, 2, 19, 15)) << "flush against the right and bottom edges";
    EXPECT_FALSE(CanPlaceShip(board, 2, 19, 16));
}

// Every code but water blocks its cell and the eight around it, corners
// included; a neighbour beyond the edge is simply not there.
class FitAgainstOneCell : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(FitAgainstOneCell, BlocksTheCellAndItsEightNeighbours)
{
    const TCell blockers[] = {{0, 0}, {19, 0}, {0, 19}, {19, 19}, {0, 9}, {9, 0}, {19, 10}, {10, 19}, {9, 10}, {1, 18}};
    for (const TCell& blocker : blockers) {
        TBoard board;
        board.Grid[blocker.first][blocker.second] = GetParam();
        const TBoard before = board;
        for (int ship = 1; ship <= ShipCount; ++ship)
            for (std::uint8_t o = 0; o < 4; ++o) {
                board.Ships[ship].Orientation = o;
                for (int X = -1; X <= GridSize; ++X)
                    for (int Y = -1; Y <= GridSize; ++Y) {
                        bool expected = RectangleInside(ship, o, X, Y);
                        for (const TCell& deck : ShapeCells(ShipShapes[ship][o], X, Y))
                            expected = expected && Chebyshev(deck, blocker) >= 2;
                        ASSERT_EQ(CanPlaceShip(board, ship, X, Y), expected)
                            << "ship " << ship << " orientation " << int(o) << " at " << X << ", " << Y
                            << " against " << blocker.first << ", " << blocker.second;
                    }
                board.Ships[ship].Orientation = 0;
            }
        EXPECT_EQ(board, before);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCodeButWater, FitAgainstOneCell,
                         ::testing::Values(cellDeck, cellHit, cellMark, cellMiss),
                         [](const auto& info) { return "code" + std::to_string(info.param); });

TEST_F(FleetTest, ShipsMayNotTouchEvenAtACorner)
{
    TBoard board;
    board.Ships[6] = MakeShipPlace(0, 0, 0); // (0, 0) (1, 0)
    StampShip(board, 6);
    struct TCase {
        std::int32_t X, Y;
        bool Fits;
    };
    const TCase cases[] = {
        {2, 1, false}, // first deck meets (1, 0) at a corner
        {2, 0, false}, // side by side
        {0, 1, false}, // right below
        {3, 0, true},
        {3, 1, true},
        {2, 2, true},
        {0, 2, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "ship 5 at " << c.X << ", " << c.Y);
        EXPECT_EQ(CanPlaceShip(board, 5, c.X, c.Y), c.Fits);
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
    TBoard board;
    PlaceDefaultFleet(board);
    const TBoard before = board;
    for (int ship = 1; ship <= ShipCount; ++ship) {
        EraseShip(board, ship);
        for (std::uint8_t o = 0; o < 4; ++o)
            for (const auto& [X, Y] : origins) {
                SCOPED_TRACE(testing::Message() << "ship " << ship << " orientation " << int(o) << " at " << X << ", " << Y);
                board.Ships[ship].Orientation = o;
                EXPECT_FALSE(CanPlaceShip(board, ship, X, Y));
                const TShipPlace kept = board.Ships[ship];
                board.Ships[ship] = MakeShipPlace(X, Y, o);
                EXPECT_FALSE(CanRotateShip(board, ship));
                board.Ships[ship] = kept;
            }
        board.Ships[ship] = before.Ships[ship];
        StampShip(board, ship);
    }
    EXPECT_EQ(board, before);
}

TEST_F(FleetTest, TurningTestsTheNextOrientationInPlace)
{
    TBoard board;
    board.Ships[2] = MakeShipPlace(0, 16, 0);
    EXPECT_FALSE(CanRotateShip(board, 2)) << "orientation 1 would reach (4, 20)";
    board.Ships[2].Orientation = 3; // itself out of the grid, but the turn leads to 0
    EXPECT_TRUE(CanRotateShip(board, 2));

    board.Ships[1] = MakeShipPlace(16, 0, 0);
    ASSERT_TRUE(CanRotateShip(board, 1));
    RotateShip(board, 1);
    StampShip(board, 1);
    EXPECT_EQ(CellsReading(board, cellDeck), (TCellSet{{17, 0}, {17, 1}, {17, 2}, {16, 1}, {16, 2}, {16, 3}}));

    // A neighbour blocks a turn as it blocks a move.
    TBoard crowded;
    crowded.Ships[6] = MakeShipPlace(0, 3, 0); // (0, 3) (1, 3)
    StampShip(crowded, 6);
    crowded.Ships[3] = MakeShipPlace(0, 0, 0); // (0, 0) … (3, 0); the diagonal would pass (2, 2)
    EXPECT_TRUE(CanPlaceShip(crowded, 3, 0, 0));
    EXPECT_FALSE(CanRotateShip(crowded, 3));
}

TEST_F(FleetTest, RotateAndSetShipPosChangeOnlyTheirOwnFields)
{
    TBoard board;
    PlaceDefaultFleet(board);
    const TBoard before = board;

    for (std::uint8_t o : {0, 1, 2, 3}) {
        board.Ships[4].Orientation = o;
        RotateShip(board, 4);
        EXPECT_EQ(board.Ships[4].Orientation, (o + 1) % 4);
    }
    board.Ships[4] = before.Ships[4];
    for (int turn = 0; turn < 4; ++turn)
        RotateShip(board, 4);
    EXPECT_EQ(board, before) << "four turns come back; the grid is not touched";

    SetShipPos(board, 3, -4, 31);
    EXPECT_EQ(board.Ships[3], MakeShipPlace(-4, 31, before.Ships[3].Orientation));
    EXPECT_EQ(board.Grid, before.Grid);
    for (int s : {1, 2, 4, 5, 6})
        EXPECT_EQ(board.Ships[s], before.Ships[s]);

    const TShipPlace place = MakeShipPlace(INT_MIN, INT_MAX, 3);
    EXPECT_EQ(place.X, INT_MIN);
    EXPECT_EQ(place.Y, INT_MAX);
    EXPECT_EQ(place.Orientation, 3);
}

// ------------------------------------------------------------------- layouts

TEST_F(FleetTest, TheFixedLayoutIsTheSameOnAnyBoard)
{
    TCellSet decks;
    for (const TFixedShip& ship : FixedLayout)
        decks.insert(ship.Decks.begin(), ship.Decks.end());
    ASSERT_EQ(decks.size(), 24u);

    // The second board carries the leftovers of a played match.
    FillGrid(Boards[2], cellMiss);
    Boards[2].Grid[6][5] = cellHit;
    for (std::uint8_t s = 1; s <= ShipCount; ++s)
        Boards[2].Ships[s] = MakeShipPlace(-s, 40 + s, 3);

    for (int player : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "board " << player);
        PlaceDefaultFleet(Boards[player]);
        EXPECT_EQ(CellsReading(Boards[player], cellDeck), decks);
        EXPECT_EQ(CellsReading(Boards[player], cellWater).size(), 400u - 24u);
        for (int s = 1; s <= ShipCount; ++s) {
            EXPECT_EQ(Boards[player].Ships[s], FixedLayout[s - 1].Place) << "ship " << s;
            EXPECT_EQ(ShipCells(Boards[player], s), TCellSet(FixedLayout[s - 1].Decks.begin(), FixedLayout[s - 1].Decks.end()));
        }
    }
    EXPECT_EQ(Boards[1], Boards[2]);
}

TEST_F(FleetTest, EachFixedShipFitsAndTurnsOnlyOnceErased)
{
    TBoard board;
    PlaceDefaultFleet(board);
    for (int s = 1; s <= ShipCount; ++s) {
        SCOPED_TRACE(testing::Message() << "ship " << s);
        const TShipPlace& place = board.Ships[s];
        EXPECT_FALSE(CanPlaceShip(board, s, place.X, place.Y)) << "its own decks block it";
        EXPECT_FALSE(CanRotateShip(board, s)) << "its own decks block it";
        EraseShip(board, s);
        EXPECT_TRUE(CanPlaceShip(board, s, place.X, place.Y));
        EXPECT_TRUE(CanRotateShip(board, s));
        StampShip(board, s);
    }
}

// The fleet rules every layout must keep, told with a reason when broken.
testing::AssertionResult HoldsTheFleetRules(TBoard board)
{
    TCellSet decks;
    std::vector<TCellSet> ships(ShipCount + 1);
    for (int s = 1; s <= ShipCount; ++s) {
        const TShipPlace& place = board.Ships[s];
        if (place.Orientation > 3)
            return testing::AssertionFailure() << "ship " << s << " has orientation " << int(place.Orientation);
        if (!RectangleInside(s, place.Orientation, place.X, place.Y))
            return testing::AssertionFailure() << "ship " << s << " leaves the grid at " << place.X << ", " << place.Y;
        ships[s] = ShipCells(board, s);
        decks.insert(ships[s].begin(), ships[s].end());
    }
    if (CountIntactDecks(board) != FleetDecks)
        return testing::AssertionFailure() << CountIntactDecks(board) << " decks";
    if (CellsReading(board, cellDeck) != decks)
        return testing::AssertionFailure() << "the grid's decks are not the recorded ships";
    for (int s = 1; s <= ShipCount; ++s)
        for (int t = s + 1; t <= ShipCount; ++t)
            for (const TCell& a : ships[s])
                for (const TCell& b : ships[t])
                    if (Chebyshev(a, b) < 2)
                        return testing::AssertionFailure() << "ships " << s << " and " << t << " touch at " << a.first << ", " << a.second;
    for (int s = 1; s <= ShipCount; ++s) {
        EraseShip(board, s);
        if (!CanPlaceShip(board, s, board.Ships[s].X, board.Ships[s].Y))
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
    TBoard board;
    FillGrid(board, cellMiss); // a played board first: the layout starts from open water
    board.Grid[3][3] = cellHit;
    // Every ship ought to reach every edge of the grid now and then; a
    // draw over too small a range would keep some away.
    int least[ShipCount][2];
    int most[ShipCount][2];
    std::fill(&least[0][0], &least[0][0] + 2 * ShipCount, GridSize);
    std::fill(&most[0][0], &most[0][0] + 2 * ShipCount, 0);
    bool orientationSeen[ShipCount][4] = {};

    for (int i = 0; i < 2000; ++i) {
        const std::uint32_t reading = i == 1999 ? 86'399'999u : ReadingNumber(i);
        SetClock([reading] { return reading; });
        PlaceRandomFleet(board);
        ASSERT_TRUE(HoldsTheFleetRules(board)) << "clock reading " << reading;
        for (int s = 1; s <= ShipCount; ++s) {
            const TShipPlace& p = board.Ships[s];
            const TSize size = RectangleOf(s, p.Orientation);
            least[s - 1][0] = std::min(least[s - 1][0], p.X);
            least[s - 1][1] = std::min(least[s - 1][1], p.Y);
            most[s - 1][0] = std::max(most[s - 1][0], p.X + size.W);
            most[s - 1][1] = std::max(most[s - 1][1], p.Y + size.H);
            orientationSeen[s - 1][p.Orientation] = true;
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

TEST_F(FleetTest, TheSameClockReadingGivesTheSameLayout)
{
    std::set<std::vector<std::int32_t>> distinct;
    for (std::uint32_t reading : {0u, 1u, 12'345u, 43'200'000u, 86'399'999u}) {
        SCOPED_TRACE(testing::Message() << "clock reading " << reading);
        SetClock([reading] { return reading; });
        TBoard first;
        PlaceRandomFleet(first);

        // A different board and a generator already moved on make no difference.
        TBoard second;
        PlaceDefaultFleet(second);
        second.Grid[0][0] = cellMiss;
        Random(20);
        Random(7);
        PlaceRandomFleet(second);
        EXPECT_EQ(first, second);

        std::vector<std::int32_t> key;
        for (int s = 1; s <= ShipCount; ++s)
            key.insert(key.end(), {first.Ships[s].X, first.Ships[s].Y, first.Ships[s].Orientation});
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
        RandSeed(reading);
        TShipPlace expected;
        do {
            expected.X = static_cast<std::int32_t>(Random(20));
            expected.Y = static_cast<std::int32_t>(Random(20));
            expected.Orientation = static_cast<std::uint8_t>(Random(4));
        } while (!RectangleInside(1, expected.Orientation, expected.X, expected.Y));

        SetClock([reading] { return reading; });
        TBoard board;
        PlaceRandomFleet(board);
        EXPECT_EQ(board.Ships[1], expected);
    }
}

} // namespace
