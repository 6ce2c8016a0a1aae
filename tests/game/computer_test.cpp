// The computer's choice of targets at each level, and its salvo when the
// choice runs dry.
#include "match_fixture.h"

namespace {

using TCell = std::pair<std::int32_t, std::int32_t>;

// The human's board as the computer sees it during its turn: ships laid
// where a case wants them, and the view filled from the board's struck cells.
class ComputerChoice : public MatchTest {
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        OtherPlayer = 1;
        CurPlayer = 2;
        // Out of the way of every case: each ship along an edge.
        Boards[1].Ships[1] = MakeShipPlace(14, 0, 0);
        Boards[1].Ships[2] = MakeShipPlace(0, 19, 0);
        Boards[1].Ships[3] = MakeShipPlace(19, 10, 2);
        Boards[1].Ships[4] = MakeShipPlace(9, 16, 0);
        Boards[1].Ships[5] = MakeShipPlace(4, 0, 0); // floats under the hit at (4, 0)
        Boards[1].Ships[6] = MakeShipPlace(16, 6, 0);
    }

    void Lay(std::uint8_t ship, std::int32_t x, std::int32_t y, std::uint8_t orientation)
    {
        Boards[1].Ships[ship] = MakeShipPlace(x, y, orientation);
    }

    // Stamps the fleet, strikes the given cells and shows the view.
    void Strike(std::initializer_list<TCell> hits)
    {
        Boards[1].Grid = {};
        for (std::uint8_t s = 1; s <= ShipCount; ++s)
            StampShip(Boards[1], s);
        for (auto [x, y] : hits) {
            ASSERT_EQ(Boards[1].Grid[x][y], cellDeck);
            Boards[1].Grid[x][y] = cellHit;
        }
        ShowShotResults(Boards[1]);
    }

    // The next n choices, each marked as the salvo would mark it.
    std::vector<TCell> Choose(int n)
    {
        std::vector<TCell> chosen;
        for (int i = 0; i < n; ++i) {
            std::int32_t x = -1;
            std::int32_t y = -1;
            Randomize();
            if (!ChooseComputerShot(x, y)) {
                ADD_FAILURE() << "no cell chosen";
                break;
            }
            EXPECT_EQ(ViewGrid[x][y], cellWater) << x << "," << y;
            ViewGrid[x][y] = cellMark;
            chosen.emplace_back(x, y);
            ++ClockBase;
        }
        return chosen;
    }

    static bool Touches(TCell a, TCell b)
    {
        return std::abs(a.first - b.first) <= 1 && std::abs(a.second - b.second) <= 1;
    }
};

TEST_F(ComputerChoice, LevelOneSurroundsEvenASunkShipInVisitingOrder)
{
    Lay(6, 5, 5, 0);
    Strike({{5, 5}, {6, 5}});
    Difficulty = 1;
    const std::vector<TCell> expected = {{4, 5}, {4, 4}, {5, 4}, {6, 4}, {6, 6}, {5, 6}, {4, 6}, {7, 4}, {7, 5}, {7, 6}};
    EXPECT_EQ(Choose(10), expected);
}

TEST_F(ComputerChoice, LevelTwoPassesOverASunkShipAndNeverFiresBesideAHit)
{
    Lay(6, 5, 5, 0);
    Strike({{5, 5}, {6, 5}});
    Difficulty = 2;
    for (TCell cell : Choose(40)) {
        EXPECT_FALSE(Touches(cell, {5, 5}) || Touches(cell, {6, 5})) << cell.first << "," << cell.second;
    }
}

TEST_F(ComputerChoice, LevelZeroNeverFollowsUpAHit)
{
    Lay(3, 5, 5, 0);
    Strike({{5, 5}});
    Difficulty = 0;
    int beside = 0;
    for (TCell cell : Choose(24))
        beside += Touches(cell, {5, 5});
    EXPECT_LT(beside, 5) << "random shots, not a ring round the hit";
}

struct TOrderCase {
    const char* Name;
    std::uint8_t Ship;
    TCell Origin;
    std::uint8_t Orientation;
    std::vector<TCell> Hits;
    std::vector<TCell> Misses;
    std::vector<TCell> Expected; // the next choices, in order
};

void PrintTo(const TOrderCase& c, std::ostream* out)
{
    *out << c.Name;
}

class FollowUpOrder : public ComputerChoice, public ::testing::WithParamInterface<TOrderCase> {};

TEST_P(FollowUpOrder, TriesNeighboursClockwiseFromTheLeft)
{
    const TOrderCase& c = GetParam();
    Lay(c.Ship, c.Origin.first, c.Origin.second, c.Orientation);
    Boards[1].Grid = {};
    for (std::uint8_t s = 1; s <= ShipCount; ++s)
        StampShip(Boards[1], s);
    for (auto [x, y] : c.Hits)
        Boards[1].Grid[x][y] = cellHit;
    for (auto [x, y] : c.Misses)
        Boards[1].Grid[x][y] = cellMiss;
    ShowShotResults(Boards[1]);
    for (std::uint8_t level : {1, 2}) {
        SCOPED_TRACE(int(level));
        ShowShotResults(Boards[1]);
        Difficulty = level;
        EXPECT_EQ(Choose(static_cast<int>(c.Expected.size())), c.Expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Computer, FollowUpOrder,
    ::testing::Values(
        // Only right, down-right and down exist at the corner.
        TOrderCase{"Corner", 2, {0, 0}, 1, {{0, 0}}, {}, {{1, 0}, {1, 1}, {0, 1}}},
        // Misses are skipped; an intact deck reads as untried water.
        TOrderCase{"SkipsMisses", 3, {5, 5}, 0, {{5, 5}}, {{4, 5}, {4, 4}}, {{5, 4}, {6, 4}, {6, 5}}},
        // Column 3 is visited before column 4, though (4, 0) is higher up.
        TOrderCase{"ColumnsFirst", 3, {3, 10}, 2, {{3, 10}, {4, 0}}, {}, {{2, 10}, {2, 9}, {3, 9}}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TEdgeCase {
    const char* Name;
    std::vector<TCell> SunkHits; // each a one-deck-left ship's struck deck
    TCell Free;                  // the only water away from every hit
};

void PrintTo(const TEdgeCase& c, std::ostream* out)
{
    *out << c.Name;
}

class RandomNearEdges : public ComputerChoice, public ::testing::WithParamInterface<TEdgeCase> {};

// Every cell is a miss but two: one beside a hit, and the cell under test,
// whose neighbours must be judged inside the grid only.
TEST_P(RandomNearEdges, JudgesACellByItsNeighboursInsideTheGrid)
{
    const TEdgeCase& c = GetParam();
    Difficulty = 2;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            ViewGrid[x][y] = cellMiss;
    // Hits of sunk ships: level 2 does not follow them up.
    Lay(5, 9, 9, 0);
    Boards[1].Grid = {};
    ViewGrid[c.Free.first][c.Free.second] = cellWater;
    ViewGrid[10][10] = cellWater; // beside the hit at (9, 9): never chosen while another cell qualifies
    ViewGrid[9][9] = cellHit;
    for (auto [x, y] : c.SunkHits)
        ViewGrid[x][y] = cellHit;
    // With no deck left on the board's grid, no hit belongs to a floating ship.
    for (int seed = 0; seed < 20; ++seed) {
        ClockBase = 1000u * seed;
        std::int32_t x = -1;
        std::int32_t y = -1;
        Randomize();
        ASSERT_TRUE(ChooseComputerShot(x, y));
        EXPECT_EQ(TCell(x, y), c.Free) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Computer, RandomNearEdges,
                         ::testing::Values(TEdgeCase{"TopEdgeNotBarredByTheColumnBefore", {{2, 19}}, {3, 0}},
                                           TEdgeCase{"LeftEdgeNotBarredByTheLastColumn", {{19, 6}, {19, 7}, {19, 8}}, {0, 7}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MatchTest, TwoTicksFromTheSameClockReadingMarkTwoCells)
{
    Difficulty = 0;
    ToComputerTurn();
    SetClock([] { return 4242u; });
    Port.Advance(ComputerDelayAtStartMs * 2);
    int marks = 0;
    for (const auto& column : ViewGrid)
        for (std::uint8_t cell : column)
            marks += cell == cellMark;
    EXPECT_EQ(marks, 2);
    EXPECT_EQ(ShotsLeft, 22);
}

// Late in a long match the level's rules may find no cell: the computer then
// takes untried water, and with none left ends its salvo unasked.
TEST_F(MatchTest, WhenTheRulesRunDryTheComputerStillEndsItsSalvo)
{
    Difficulty = 2;
    ToComputerTurn();
    // Every untried cell lies beside the hit of a sunk ship (ship 6, both decks struck).
    Boards[1].Grid[2][17] = cellHit;
    Boards[1].Grid[3][18] = cellHit;
    Timer3Timer();
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (ViewGrid[x][y] == cellWater && !(std::abs(x - 2) <= 1 && std::abs(y - 17) <= 1))
                ViewGrid[x][y] = cellMiss;
    // Water left: (1,16) (2,16) (3,16) (1,17) (3,17) (1,18) (2,18) — seven cells, all beside a sunk hit.
    ASSERT_TRUE(Port.AdvanceUntil([] { return GameState != gsAiming; }));
    EXPECT_EQ(GameState, gsResults);
    EXPECT_TRUE(Port.Questions.empty());
    EXPECT_FALSE(Port.TimerRunning(TTimerId::Timer4));
    int misses = 0;
    for (int x = 1; x <= 3; ++x)
        for (int y = 16; y <= 18; ++y)
            misses += Boards[1].Grid[x][y] == cellMiss;
    EXPECT_EQ(misses, 7) << "every untried cell was taken, none twice";
}

TEST(DelayText, AnyTextGivesADelayWithinRange)
{
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"300", 300},
        {"1", 1},
        {"3000", 3000},
        {"0", 1},
        {"-5", 1},
        {"5000", 3000},
        {"", 1},
        {"abc", 1},
        {"12a", 1},
        {" 42 ", 42},
        {"+7", 7},
        {"-", 1},
        {"123456789012345678901234567890", 3000},
        {"-123456789012345678901234567890", 1},
        {"00000000000000000000000000000000000000007", 7},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(DelayFromText(text), expected) << '"' << text << '"';
}

} // namespace
