#include "computer.h"

#include <array>

#include "random.h"

namespace {

struct Step {
    int dx;
    int dy;
};

// Clockwise on the screen, starting at the left.
constexpr std::array<Step, 8> NeighbourOrder{{{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}};

bool NextToHit(const CellGrid& view, int x, int y)
{
    for (const Step& step : NeighbourOrder)
        if (InsideGrid(x + step.dx, y + step.dy) && view[x + step.dx][y + step.dy] == CellHit)
            return true;
    return false;
}

// Levels 1 and 2 follow up a hit with its first untried neighbour; level 2
// leaves the hits of ships already sunk alone.
std::optional<Cell> FollowUpHit(const CellGrid& view, const Board& target, SkillLevel level)
{
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) {
            if (view[x][y] != CellHit)
                continue;
            if (level >= SkillLevel::Student && IsShipSunkAt(x, y, target))
                continue;
            for (const Step& step : NeighbourOrder) {
                const int nx = x + step.dx;
                const int ny = y + step.dy;
                if (InsideGrid(nx, ny) && view[nx][ny] < CellHit)
                    return Cell{nx, ny};
            }
        }
    return std::nullopt;
}

// Draws a column, then a row, until the cell qualifies. The draws start only
// once at least one cell is known to qualify, and a run of bad luck far past
// any expectation (400 draws per qualifying cell on average) settles on the
// first qualifying cell, so a tick always ends.
template <typename Qualifies>
std::optional<Cell> DrawCell(Qualifies qualifies, Random& random)
{
    // One qualifying cell is enough to know the draws will end; early in a
    // match the first cell visited already qualifies.
    const auto anyQualifies = [&qualifies] {
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y)
                if (qualifies(x, y))
                    return true;
        return false;
    };
    if (!anyQualifies())
        return std::nullopt;
    for (int attempt = 0; attempt < 100000; ++attempt) {
        const auto x = static_cast<std::int32_t>(random.Below(GridSize));
        const auto y = static_cast<std::int32_t>(random.Below(GridSize));
        if (qualifies(x, y))
            return Cell{x, y};
    }
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (qualifies(x, y))
                return Cell{x, y};
    return std::nullopt;
}

} // namespace

std::optional<Cell> ChooseComputerShot(const CellGrid& view, const Board& target, SkillLevel level, Random& random)
{
    const auto untried = [&view](int x, int y) { return view[x][y] == CellWater; };
    if (level == SkillLevel::Child)
        return DrawCell(untried, random);
    if (const std::optional<Cell> cell = FollowUpHit(view, target, level))
        return cell;
    const auto untriedAwayFromHits = [&view](int x, int y) { return view[x][y] == CellWater && !NextToHit(view, x, y); };
    if (const std::optional<Cell> cell = DrawCell(untriedAwayFromHits, random))
        return cell;
    // Late in a long match the level's own rules can run dry; any untried
    // water will do then.
    return DrawCell(untried, random);
}
