// How long the game core's hot spots take: a random fleet, a sweep of the fit
// rule over a crowded board, the fleet questions a salvo asks, one computer
// shot at each level early, in the middle and late in a match, a whole
// computer salvo of 24 marks, and reading the delay typed into the options
// dialog.
#include <benchmark/benchmark.h>

#include <array>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>

#include "computer.h"
#include "fleet.h"
#include "random.h"
#include "salvo.h"

namespace {

void BM_PlaceRandomFleet(benchmark::State& state)
{
    // A new clock reading for every layout, as in play: an average over
    // many layouts rather than one layout again and again.
    std::uint32_t reading = 0;
    Random random([&reading] { return reading; });
    Board board;
    for (auto _ : state) {
        ++reading;
        PlaceRandomFleet(board, random);
        benchmark::DoNotOptimize(board);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlaceRandomFleet);

// Every origin of the grid, every orientation, every ship, each tested
// against the other five of the fixed fleet (its own decks erased).
void BM_CanPlaceShipFullBoard(benchmark::State& state)
{
    std::array<Board, ShipCount> boards;
    for (std::uint8_t s = 1; s <= ShipCount; ++s) {
        Board& board = boards[s - 1];
        PlaceDefaultFleet(board);
        EraseShip(board, s);
    }
    for (auto _ : state) {
        int fits = 0;
        for (std::uint8_t s = 1; s <= ShipCount; ++s) {
            Board& board = boards[s - 1];
            for (std::uint8_t o = 0; o < 4; ++o) {
                board.ships[s].orientation = o;
                for (std::int32_t x = 0; x < GridSize; ++x)
                    for (std::int32_t y = 0; y < GridSize; ++y)
                        fits += CanPlaceShip(board, s, x, y);
            }
        }
        benchmark::DoNotOptimize(fits);
    }
    state.SetItemsProcessed(state.iterations() * ShipCount * 4 * GridSize * GridSize);
}
BENCHMARK(BM_CanPlaceShipFullBoard);

bool NextToCode(const CellGrid& view, int x, int y, std::uint8_t code)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if ((dx != 0 || dy != 0) && InsideGrid(x + dx, y + dy) && view[x + dx][y + dy] == code)
                return true;
    return false;
}

// The computer's view of the human's sea, and the sea itself.
struct LateMatch {
    Board human;
    CellGrid view{};
};

// The costliest kind of tick: five ships sunk and the sixth hit once, every
// cell around the hits tried already, three quarters of the sea shot at and
// a salvo half marked. No hit has an open neighbour, so levels 1 and 2 visit
// all 400 cells (level 2 with a sunk test for every hit) before they draw,
// and the draws find few cells that qualify.
LateMatch SetUpLateMatch()
{
    LateMatch match;
    Board& human = match.human;
    Random layout([] { return 12'345'678u; });
    PlaceRandomFleet(human, layout);

    for (std::uint8_t s = 1; s <= ShipCount; ++s) {
        const ShipPlace& place = human.ships[s];
        const ShipShape& shape = ShipShapes[s][place.orientation];
        for (int k = 0; k < shape.deckCount; ++k)
            if (s != 6 || k == 0)
                human.grid[place.x + shape.dx[k]][place.y + shape.dy[k]] = CellHit;
    }
    const ShipPlace& last = human.ships[6];
    const ShipShape& lastShape = ShipShapes[6][last.orientation];
    const int openX = last.x + lastShape.dx[1];
    const int openY = last.y + lastShape.dy[1];

    CellGrid& view = match.view;
    view = ShotResultsOf(human);
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (view[x][y] == CellWater && NextToCode(view, x, y, CellHit) && !(x == openX && y == openY))
                human.grid[x][y] = CellMiss;
    Random random;
    random.Seed(2024);
    int tried = 0;
    for (const auto& column : human.grid)
        for (std::uint8_t cell : column)
            tried += cell == CellHit || cell == CellMiss;
    while (tried < 300) {
        const auto x = static_cast<int>(random.Below(GridSize));
        const auto y = static_cast<int>(random.Below(GridSize));
        if (human.grid[x][y] == CellWater) {
            human.grid[x][y] = CellMiss;
            ++tried;
        }
    }
    view = ShotResultsOf(human);
    view[openX][openY] = CellMark;
    for (int marked = 1; marked < 12;) {
        const auto x = static_cast<int>(random.Below(GridSize));
        const auto y = static_cast<int>(random.Below(GridSize));
        if (view[x][y] == CellWater) {
            view[x][y] = CellMark;
            ++marked;
        }
    }
    return match;
}

const char* LevelName(std::int64_t level)
{
    return level == 0 ? "Ребенок" : level == 1 ? "Школьник" : "Студент";
}

// A match `salvos` computer salvos in, played by the level-2 computer itself
// from a fixed seed: real hits of floating and sunk ships, and misses; then
// half a salvo marked on the view.
LateMatch SetUpPlayedMatch(int salvos)
{
    LateMatch match;
    Random random([] { return 31'337u; });
    PlaceRandomFleet(match.human, random);
    random.Seed(99);
    for (int s = 0; s <= salvos; ++s) {
        match.view = ShotResultsOf(match.human);
        for (int mark = 0; mark < (s == salvos ? 12 : FleetDecks); ++mark) {
            const std::optional<Cell> shot = ChooseComputerShot(match.view, match.human, SkillLevel::Student, random);
            if (!shot)
                break;
            match.view[shot->x][shot->y] = CellMark;
        }
        if (s < salvos)
            ApplySalvo(ResultsOf(MarkedCells(match.view), match.human), match.human);
    }
    return match;
}

enum class Stage { Early, Middle, Late };

// Early: the first salvo, half marked on an untouched sea. Middle: eight
// salvos in, about half the sea tried. Late: the costliest kind of tick.
LateMatch MatchAt(Stage stage)
{
    switch (stage) {
    case Stage::Early:
        return SetUpPlayedMatch(0);
    case Stage::Middle:
        return SetUpPlayedMatch(8);
    case Stage::Late:
        break;
    }
    return SetUpLateMatch();
}

void BM_ChooseComputerShot(benchmark::State& state)
{
    const auto stage = static_cast<Stage>(state.range(1));
    const LateMatch match = MatchAt(stage);
    if (stage == Stage::Late)
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y)
                if (match.view[x][y] == CellWater && NextToCode(match.view, x, y, CellHit)) {
                    state.SkipWithError("the late view leaves a hit open to follow up");
                    return;
                }
    const auto level = static_cast<SkillLevel>(state.range(0));
    Random random;
    random.Seed(77);
    for (auto _ : state) {
        const std::optional<Cell> shot = ChooseComputerShot(match.view, match.human, level, random);
        benchmark::DoNotOptimize(shot);
    }
    int tried = 0;
    for (const auto& column : match.view)
        for (std::uint8_t cell : column)
            tried += cell != CellWater;
    state.SetLabel(std::string(LevelName(state.range(0))) + ", " + std::to_string(tried) + " cells tried or marked");
}
BENCHMARK(BM_ChooseComputerShot)->ArgNames({"level", "stage"})->ArgsProduct({{0, 1, 2}, {0, 1, 2}});

// What one computer turn costs, less the timer's waits: 24 ticks, each with
// the reseed from the clock that the game does at every tick.
void BM_ComputerSalvo24(benchmark::State& state)
{
    const LateMatch match = SetUpPlayedMatch(0);
    const CellGrid start = ShotResultsOf(match.human);
    const auto level = static_cast<SkillLevel>(state.range(0));
    std::uint32_t reading = 0;
    Random random([&reading] { return reading; });
    for (auto _ : state) {
        CellGrid view = start;
        for (int mark = 0; mark < FleetDecks; ++mark) {
            reading += 300;
            random.ReseedFromClock();
            const std::optional<Cell> shot = ChooseComputerShot(view, match.human, level, random);
            view[shot->x][shot->y] = CellMark;
        }
        benchmark::DoNotOptimize(view);
    }
    state.SetLabel(LevelName(state.range(0)));
}
BENCHMARK(BM_ComputerSalvo24)->DenseRange(0, 2);

// The fleet questions of every salvo and every computer tick.
void BM_ResolveSalvo(benchmark::State& state)
{
    const LateMatch match = SetUpPlayedMatch(8);
    for (auto _ : state) {
        Board target = match.human;
        ApplySalvo(ResultsOf(MarkedCells(match.view), target), target);
        const CellGrid results = ShotResultsOf(target);
        benchmark::DoNotOptimize(results);
        benchmark::DoNotOptimize(CountIntactDecks(target));
    }
}
BENCHMARK(BM_ResolveSalvo);

void BM_IsShipSunkAtEveryHit(benchmark::State& state)
{
    const LateMatch match = SetUpPlayedMatch(8);
    for (auto _ : state) {
        int sunk = 0;
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y)
                if (match.human.grid[x][y] == CellHit)
                    sunk += IsShipSunkAt(x, y, match.human);
        benchmark::DoNotOptimize(sunk);
    }
}
BENCHMARK(BM_IsShipSunkAtEveryHit);

constexpr std::array<std::string_view, 6> DelayTexts = {
    "300", "  2999 ", "-5", "12a", "", "99999999999999999999999999999999",
};

void BM_DelayFromText(benchmark::State& state)
{
    const std::string_view text = DelayTexts[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        std::string_view input = text;
        benchmark::DoNotOptimize(input);
        benchmark::DoNotOptimize(DelayFromText(input));
    }
    // Built up in steps: "x" + std::string trips a false -Wrestrict in GCC 12 at -O3.
    std::string label(1, '"');
    label.append(text).push_back('"');
    state.SetLabel(label);
}
BENCHMARK(BM_DelayFromText)->DenseRange(0, static_cast<int>(DelayTexts.size()) - 1);

} // namespace

BENCHMARK_MAIN();
