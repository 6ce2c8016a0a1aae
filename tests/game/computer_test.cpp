// The computer's choice of targets at each level, and its salvo when the
// choice runs dry.
#include <cstdlib>
#include <ostream>

#include "match_fixture.h"
#include "salvo.h"

void PrintTo(const Cell& cell, std::ostream* out)
{
    *out << "(" << cell.x << ", " << cell.y << ")";
}

namespace {

// The human's board as the computer sees it during its turn: ships laid
// where a case wants them, and the view filled from the board's struck cells.
// The choice is a function of these alone; no match is needed.
class ComputerChoice : public ::testing::Test {
protected:
    Board human;
    CellGrid view{};
    SkillLevel level = SkillLevel::Student;
    std::uint32_t clockBase = 36'000'000; // 10:00 in the morning
    Random random{[this] { return clockBase; }};

    ComputerChoice()
    {
        // Out of the way of every case: each ship along an edge.
        human.ships[1] = MakeShipPlace(14, 0, 0);
        human.ships[2] = MakeShipPlace(0, 19, 0);
        human.ships[3] = MakeShipPlace(19, 10, 2);
        human.ships[4] = MakeShipPlace(9, 16, 0);
        human.ships[5] = MakeShipPlace(4, 0, 0); // floats under the hit at (4, 0)
        human.ships[6] = MakeShipPlace(16, 6, 0);
    }

    void Lay(std::uint8_t ship, std::int32_t x, std::int32_t y, std::uint8_t orientation)
    {
        human.ships[ship] = MakeShipPlace(x, y, orientation);
    }

    // Stamps the fleet, strikes the given cells and shows the view.
    void Strike(std::initializer_list<Cell> hits)
    {
        human.grid = {};
        for (std::uint8_t s = 1; s <= ShipCount; ++s)
            StampShip(human, s);
        for (auto [x, y] : hits) {
            ASSERT_EQ(human.grid[x][y], CellDeck);
            human.grid[x][y] = CellHit;
        }
        view = ShotResultsOf(human);
    }

    // The next n choices, each marked as the salvo would mark it.
    std::vector<Cell> Choose(int n)
    {
        std::vector<Cell> chosen;
        for (int i = 0; i < n; ++i) {
            random.ReseedFromClock();
            const std::optional<Cell> shot = ChooseComputerShot(view, human, level, random);
            if (!shot) {
                ADD_FAILURE() << "no cell chosen";
                break;
            }
            EXPECT_EQ(view[shot->x][shot->y], CellWater) << shot->x << "," << shot->y;
            view[shot->x][shot->y] = CellMark;
            chosen.push_back(*shot);
            ++clockBase;
        }
        return chosen;
    }

    static bool Touches(Cell a, Cell b)
    {
        return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
    }
};

TEST_F(ComputerChoice, LevelOneSurroundsEvenASunkShipInVisitingOrder)
{
    Lay(6, 5, 5, 0);
    Strike({{5, 5}, {6, 5}});
    level = SkillLevel::Pupil;
    const std::vector<Cell> expected = {{4, 5}, {4, 4}, {5, 4}, {6, 4}, {6, 6}, {5, 6}, {4, 6}, {7, 4}, {7, 5}, {7, 6}};
    EXPECT_EQ(Choose(10), expected);
}

TEST_F(ComputerChoice, LevelTwoPassesOverASunkShipAndNeverFiresBesideAHit)
{
    Lay(6, 5, 5, 0);
    Strike({{5, 5}, {6, 5}});
    level = SkillLevel::Student;
    for (Cell cell : Choose(40)) {
        EXPECT_FALSE(Touches(cell, {5, 5}) || Touches(cell, {6, 5})) << cell.x << "," << cell.y;
    }
}

// A sunk ship's hits come first in the visit; a floating ship's hit lies
// later in the same column, or in a later one. Level 1 rings the sunk ship,
// level 2 passes over it to the floating one.
TEST_F(ComputerChoice, LevelTwoGoesOnPastASunkShipToTheNextFloatingHit)
{
    struct Case {
        const char* name;
        Cell floatingOrigin; // ship 3, four decks standing
        Cell floatingHit;
        std::vector<Cell> levelTwo;
    };
    const Case cases[] = {
        {"same column, lower down", {5, 12}, {5, 13}, {{4, 13}, {4, 12}, {5, 12}}},
        {"later column", {8, 12}, {8, 14}, {{7, 14}, {7, 13}, {8, 13}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lay(6, 5, 5, 0);
        Lay(3, c.floatingOrigin.x, c.floatingOrigin.y, 2);
        Strike({{5, 5}, {6, 5}, c.floatingHit});
        ASSERT_TRUE(IsShipSunkAt(5, 5, human));
        ASSERT_FALSE(IsShipSunkAt(c.floatingHit.x, c.floatingHit.y, human));
        level = SkillLevel::Student;
        EXPECT_EQ(Choose(3), c.levelTwo);
        view = ShotResultsOf(human);
        level = SkillLevel::Pupil;
        EXPECT_EQ(Choose(3), (std::vector<Cell>{{4, 5}, {4, 4}, {5, 4}}));
    }
}

TEST_F(ComputerChoice, LevelZeroNeverFollowsUpAHit)
{
    Lay(3, 5, 5, 0);
    Strike({{5, 5}});
    level = SkillLevel::Child;
    int beside = 0;
    for (Cell cell : Choose(24))
        beside += Touches(cell, {5, 5});
    EXPECT_LT(beside, 5) << "random shots, not a ring round the hit";
}

struct OrderCase {
    const char* name;
    std::uint8_t ship;
    Cell origin;
    std::uint8_t orientation;
    std::vector<Cell> hits;
    std::vector<Cell> misses;
    std::vector<Cell> expected; // the next choices, in order
};

void PrintTo(const OrderCase& c, std::ostream* out)
{
    *out << c.name;
}

class FollowUpOrder : public ComputerChoice, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(FollowUpOrder, TriesNeighboursClockwiseFromTheLeft)
{
    const OrderCase& c = GetParam();
    Lay(c.ship, c.origin.x, c.origin.y, c.orientation);
    human.grid = {};
    for (std::uint8_t s = 1; s <= ShipCount; ++s)
        StampShip(human, s);
    for (auto [x, y] : c.hits)
        human.grid[x][y] = CellHit;
    for (auto [x, y] : c.misses)
        human.grid[x][y] = CellMiss;
    view = ShotResultsOf(human);
    for (SkillLevel following : {SkillLevel::Pupil, SkillLevel::Student}) {
        SCOPED_TRACE(int(following));
        view = ShotResultsOf(human);
        level = following;
        EXPECT_EQ(Choose(static_cast<int>(c.expected.size())), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Computer, FollowUpOrder,
    ::testing::Values(
        // Only right, down-right and down exist at the corner.
        OrderCase{"Corner", 2, {0, 0}, 1, {{0, 0}}, {}, {{1, 0}, {1, 1}, {0, 1}}},
        // Misses are skipped; an intact deck reads as untried water.
        OrderCase{"SkipsMisses", 3, {5, 5}, 0, {{5, 5}}, {{4, 5}, {4, 4}}, {{5, 4}, {6, 4}, {6, 5}}},
        // Column 3 is visited before column 4, though (4, 0) is higher up.
        OrderCase{"ColumnsFirst", 3, {3, 10}, 2, {{3, 10}, {4, 0}}, {}, {{2, 10}, {2, 9}, {3, 9}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct EdgeCase {
    const char* name;
    std::vector<Cell> sunkHits; // each a one-deck-left ship's struck deck
    Cell free;                  // the only water away from every hit
};

void PrintTo(const EdgeCase& c, std::ostream* out)
{
    *out << c.name;
}

class RandomNearEdges : public ComputerChoice, public ::testing::WithParamInterface<EdgeCase> {};

// Every cell is a miss but two: one beside a hit, and the cell under test,
// whose neighbours must be judged inside the grid only.
TEST_P(RandomNearEdges, JudgesACellByItsNeighboursInsideTheGrid)
{
    const EdgeCase& c = GetParam();
    level = SkillLevel::Student;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            view[x][y] = CellMiss;
    // Hits of sunk ships: level 2 does not follow them up.
    Lay(5, 9, 9, 0);
    human.grid = {};
    view[c.free.x][c.free.y] = CellWater;
    view[10][10] = CellWater; // beside the hit at (9, 9): never chosen while another cell qualifies
    view[9][9] = CellHit;
    for (auto [x, y] : c.sunkHits)
        view[x][y] = CellHit;
    // With no deck left on the board's grid, no hit belongs to a floating ship.
    for (int seed = 0; seed < 20; ++seed) {
        clockBase = 1000u * seed;
        random.ReseedFromClock();
        const std::optional<Cell> shot = ChooseComputerShot(view, human, level, random);
        ASSERT_TRUE(shot);
        EXPECT_EQ(*shot, c.free) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Computer, RandomNearEdges,
                         ::testing::Values(EdgeCase{"TopEdgeNotBarredByTheColumnBefore", {{2, 19}}, {3, 0}},
                                           EdgeCase{"LeftEdgeNotBarredByTheLastColumn", {{19, 6}, {19, 7}, {19, 8}}, {0, 7}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchTest, TwoTicksFromTheSameClockReadingMarkTwoCells)
{
    game.SetLevel(SkillLevel::Child);
    ToComputerTurn();
    stoppedClock = 4242u;
    port.Advance(DefaultShotDelayMs * 2);
    int marks = 0;
    for (const auto& column : Match().view)
        for (std::uint8_t cell : column)
            marks += cell == CellMark;
    EXPECT_EQ(marks, 2);
    EXPECT_EQ(Match().shotsLeft, 22);
}

// Each tick reseeds from the clock as it reads at that tick: its mark is the
// one a generator freshly seeded with that reading chooses, whatever the
// generator drew before.
TEST_F(MatchTest, EveryTickDrawsFromItsOwnClockReading)
{
    game.SetLevel(SkillLevel::Child); // every mark a plain draw
    ToComputerTurn();
    for (std::uint32_t tick = 0; tick < 6; ++tick) {
        SCOPED_TRACE("tick " + std::to_string(tick));
        const std::uint32_t reading = 5'000'000 + 7'919 * tick;
        stoppedClock = reading;
        Random fresh{[reading] { return reading; }};
        fresh.ReseedFromClock();
        const std::optional<Cell> expected = ChooseComputerShot(Match().view, Match().boards[1], game.Level(), fresh);
        ASSERT_TRUE(expected);
        port.Advance(port.DueAt(TimerId::ComputerShot) - port.Now());
        EXPECT_EQ(Match().view[expected->x][expected->y], CellMark);
        EXPECT_EQ(Match().shotsLeft, FleetDecks - 1 - tick);
    }
}

// Late in a long match the level's rules may find no cell: the computer then
// takes untried water, and with none left ends its salvo unasked.
TEST_F(MatchTest, WhenTheRulesRunDryTheComputerStillEndsItsSalvo)
{
    game.SetLevel(SkillLevel::Student);
    ToComputerTurn();
    // Every untried cell lies beside the hit of a sunk ship (ship 6, both decks struck).
    SetUpMatch().boards[1].grid[2][17] = CellHit;
    SetUpMatch().boards[1].grid[3][18] = CellHit;
    game.TimerFired(TimerId::ComputerTurnMessage);
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (Match().view[x][y] == CellWater && !(std::abs(x - 2) <= 1 && std::abs(y - 17) <= 1))
                SetUpMatch().view[x][y] = CellMiss;
    // Water left: (1,16) (2,16) (3,16) (1,17) (3,17) (1,18) (2,18) — seven cells, all beside a sunk hit.
    ASSERT_TRUE(port.AdvanceUntil([this] { return Match().phase != MatchPhase::Aiming; }));
    EXPECT_EQ(Match().phase, MatchPhase::Results);
    EXPECT_TRUE(port.questions.empty());
    EXPECT_FALSE(port.TimerRunning(TimerId::ComputerShot));
    int misses = 0;
    for (int x = 1; x <= 3; ++x)
        for (int y = 16; y <= 18; ++y)
            misses += Match().boards[1].grid[x][y] == CellMiss;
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
