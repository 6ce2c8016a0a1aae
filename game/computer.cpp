#include "computer.h"

#include <array>

#include "fleet.h"
#include "match.h"
#include "port.h"
#include "random.h"
#include "texts.h"

std::uint8_t Difficulty = 2;

namespace {

struct TStep {
    int dx;
    int dy;
};

// Clockwise on the screen, starting at the left.
constexpr std::array<TStep, 8> NeighbourOrder{{{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}};

bool NextToHit(int x, int y)
{
    for (const TStep& step : NeighbourOrder)
        if (InsideGrid(x + step.dx, y + step.dy) && ViewGrid[x + step.dx][y + step.dy] == cellHit)
            return true;
    return false;
}

// Levels 1 and 2 follow up a hit with its first untried neighbour; level 2
// leaves the hits of ships already sunk alone.
bool FollowUpHit(std::int32_t& X, std::int32_t& Y)
{
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) {
            if (ViewGrid[x][y] != cellHit)
                continue;
            if (Difficulty >= 2 && IsShipSunkAt(x, y, Boards[OtherPlayer]))
                continue;
            for (const TStep& step : NeighbourOrder) {
                const int nx = x + step.dx;
                const int ny = y + step.dy;
                if (InsideGrid(nx, ny) && ViewGrid[nx][ny] < cellHit) {
                    X = nx;
                    Y = ny;
                    return true;
                }
            }
        }
    return false;
}

// Draws a column, then a row, until the cell qualifies. The draws start only
// once at least one cell is known to qualify, and a run of bad luck far past
// any expectation (400 draws per qualifying cell on average) settles on the
// first qualifying cell, so a tick always ends.
template <typename Qualifies>
bool DrawCell(Qualifies qualifies, std::int32_t& X, std::int32_t& Y)
{
    int count = 0;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            count += qualifies(x, y);
    if (count == 0)
        return false;
    for (int attempt = 0; attempt < 100000; ++attempt) {
        const auto x = static_cast<std::int32_t>(Random(GridSize));
        const auto y = static_cast<std::int32_t>(Random(GridSize));
        if (qualifies(x, y)) {
            X = x;
            Y = y;
            return true;
        }
    }
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (qualifies(x, y)) {
                X = x;
                Y = y;
                return true;
            }
    return false;
}

bool Untried(int x, int y)
{
    return ViewGrid[x][y] == cellWater;
}

bool UntriedAwayFromHits(int x, int y)
{
    return ViewGrid[x][y] == cellWater && !NextToHit(x, y);
}

bool ComputerIsAiming()
{
    return GameState == gsAiming && VsComputer && CurPlayer == 2;
}

} // namespace

bool ChooseComputerShot(std::int32_t& X, std::int32_t& Y)
{
    if (Difficulty == 0)
        return DrawCell(Untried, X, Y);
    if (FollowUpHit(X, Y) || DrawCell(UntriedAwayFromHits, X, Y))
        return true;
    // Late in a long match the level's own rules can run dry; any untried
    // water will do then.
    return DrawCell(Untried, X, Y);
}

void Timer4Timer()
{
    TGamePort& port = GamePort();
    if (!ComputerIsAiming()) {
        port.StopTimer(TTimerId::Timer4); // nothing of the computer's salvo is left to act on
        return;
    }
    Randomize();
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (ShotsLeft > 0 && !ChooseComputerShot(x, y))
        ShotsLeft = 0; // no untried water left: the salvo ends early, unasked
    if (ShotsLeft == 0) {
        port.StopTimer(TTimerId::Timer4);
        RxSpeedButton6Click();
        return;
    }
    ViewGrid[x][y] = cellMark;
    --ShotsLeft;
    port.SetCounterCaption(CounterCaption(ShotsLeft));
    port.RepaintBoard();
}

std::uint32_t DelayFromText(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return MinComputerDelayMs;
    // Saturate instead of overflowing: every value past the top reads as the top.
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return MinComputerDelayMs;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > MaxComputerDelayMs)
            value = MaxComputerDelayMs + 1;
    }
    if (negative || value < MinComputerDelayMs)
        return MinComputerDelayMs;
    return value > MaxComputerDelayMs ? MaxComputerDelayMs : static_cast<std::uint32_t>(value);
}
