// Who marks a salvo in the simulator: the computer at one of its levels,
// through the game's own ChooseComputerShot, or a shooter that picks any
// untried cell with equal chance, as a yardstick.
#pragma once

#include <optional>
#include <string_view>

#include "computer.h"
#include "fleet.h"
#include "options.h"

class Random;

struct Shooter {
    std::optional<SkillLevel> level; // none: the uniform yardstick
};

inline constexpr Shooter UniformShooter{};

std::string_view ShooterName(Shooter shooter);

// Marks up to `shots` cells of `view` (the shooter's view of `target`) as
// the game's computer does, one choice per tick with a reseed from the clock
// before each. Returns how many cells it marked: fewer only when no untried
// water is left.
int MarkSalvo(Shooter shooter, CellGrid& view, const Board& target, int shots, Random& random);
