#include "shooter.h"

#include <optional>

#include "random.h"

namespace {

std::optional<Cell> UniformShot(const CellGrid& view, Random& random)
{
    std::uint32_t untried = 0;
    for (const auto& column : view)
        for (std::uint8_t cell : column)
            untried += cell == CellWater;
    if (untried == 0)
        return std::nullopt;
    std::uint32_t pick = random.Below(untried);
    for (std::int32_t x = 0; x < GridSize; ++x)
        for (std::int32_t y = 0; y < GridSize; ++y)
            if (view[x][y] == CellWater && pick-- == 0)
                return Cell{x, y};
    return std::nullopt;
}

} // namespace

std::string_view ShooterName(Shooter shooter)
{
    return shooter.level ? LevelName(*shooter.level) : "random";
}

int MarkSalvo(Shooter shooter, CellGrid& view, const Board& target, int shots, Random& random)
{
    int marked = 0;
    for (; marked < shots; ++marked) {
        // The game reseeds at every tick of the computer's salvo; so does the simulator.
        random.ReseedFromClock();
        const std::optional<Cell> shot = shooter.level ? ChooseComputerShot(view, target, *shooter.level, random)
                                                       : UniformShot(view, random);
        if (!shot)
            break;
        view[shot->x][shot->y] = CellMark;
    }
    return marked;
}
