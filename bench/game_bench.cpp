// How long the game core's hot spots take: a random fleet, a sweep of the fit
// rule over a crowded board, one computer shot late in a match at each level,
// and reading the delay typed into the options dialog.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "computer.h"
#include "fleet.h"
#include "match.h"
#include "random.h"

namespace {

void BM_PlaceRandomFleet(benchmark::State& state)
{
    // A new clock reading for every layout, as in play: an average over
    // many layouts rather than one layout again and again.
    std::uint32_t reading = 0;
    SetClock([&reading] { return reading; });
    TBoard board;
    for (auto _ : state) {
        ++reading;
        PlaceRandomFleet(board);
        benchmark::DoNotOptimize(board);
    }
    SetClock({});
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlaceRandomFleet);

// Every origin of the grid, every orientation, every ship, each tested
// against the other five of the fixed fleet (its own decks erased).
void BM_CanPlaceShipFullBoard(benchmark::State& state)
{
    std::array<TBoard, ShipCount> boards;
    for (std::uint8_t s = 1; s <= ShipCount; ++s) {
        TBoard& board = boards[s - 1];
        PlaceDefaultFleet(board);
        EraseShip(board, s);
    }
    for (auto _ : state) {
        int fits = 0;
        for (std::uint8_t s = 1; s <= ShipCount; ++s) {
            TBoard& board = boards[s - 1];
            for (std::uint8_t o = 0; o < 4; ++o) {
                board.Ships[s].Orientation = o;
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

bool NextToCode(int x, int y, std::uint8_t code)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if ((dx != 0 || dy != 0) && InsideGrid(x + dx, y + dy) && ViewGrid[x + dx][y + dy] == code)
                return true;
    return false;
}

// The costliest kind of tick: five ships sunk and the sixth hit once, every
// cell around the hits tried already, three quarters of the sea shot at and
// a salvo half marked. No hit has an open neighbour, so levels 1 and 2 visit
// all 400 cells (level 2 with a sunk test for every hit) before they draw,
// and the draws find few cells that qualify.
void SetUpLateMatch()
{
    ResetGame();
    SetClock([] { return 12'345'678u; });
    PlaceRandomFleet(Boards[1]);
    SetClock({});
    CurPlayer = 2;
    OtherPlayer = 1;
    VsComputer = 1;
    GameState = gsAiming;

    TBoard& human = Boards[1];
    for (std::uint8_t s = 1; s <= ShipCount; ++s) {
        const TShipPlace& place = human.Ships[s];
        const TShipShape& shape = ShipShapes[s][place.Orientation];
        for (int k = 0; k < shape.DeckCount; ++k)
            if (s != 6 || k == 0)
                human.Grid[place.X + shape.DX[k]][place.Y + shape.DY[k]] = cellHit;
    }
    const TShipPlace& last = human.Ships[6];
    const TShipShape& lastShape = ShipShapes[6][last.Orientation];
    const int openX = last.X + lastShape.DX[1];
    const int openY = last.Y + lastShape.DY[1];

    ShowShotResults(human);
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (ViewGrid[x][y] == cellWater && NextToCode(x, y, cellHit) && !(x == openX && y == openY))
                human.Grid[x][y] = cellMiss;
    RandSeed(2024);
    int tried = 0;
    for (const auto& column : human.Grid)
        for (std::uint8_t cell : column)
            tried += cell == cellHit || cell == cellMiss;
    while (tried < 300) {
        const auto x = static_cast<int>(Random(GridSize));
        const auto y = static_cast<int>(Random(GridSize));
        if (human.Grid[x][y] == cellWater) {
            human.Grid[x][y] = cellMiss;
            ++tried;
        }
    }
    ShowShotResults(human);
    ViewGrid[openX][openY] = cellMark;
    ShotsLeft = 12;
    for (int marked = 1; marked < 12;) {
        const auto x = static_cast<int>(Random(GridSize));
        const auto y = static_cast<int>(Random(GridSize));
        if (ViewGrid[x][y] == cellWater) {
            ViewGrid[x][y] = cellMark;
            ++marked;
        }
    }
}

void BM_ChooseComputerShotLate(benchmark::State& state)
{
    SetUpLateMatch();
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (ViewGrid[x][y] == cellWater && NextToCode(x, y, cellHit)) {
                state.SkipWithError("the late view leaves a hit open to follow up");
                return;
            }
    Difficulty = static_cast<std::uint8_t>(state.range(0));
    RandSeed(77);
    for (auto _ : state) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        const bool found = ChooseComputerShot(x, y);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
    ResetGame();
    state.SetLabel(state.range(0) == 0 ? "Ребенок" : state.range(0) == 1 ? "Школьник" : "Студент");
}
BENCHMARK(BM_ChooseComputerShotLate)->DenseRange(0, 2);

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
