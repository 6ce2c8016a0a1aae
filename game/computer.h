// The computer opponent's choice of its next target. A pure function of what
// it is handed: a simulator may call it for two shooters at once.
#pragma once

#include <optional>

#include "fleet.h"
#include "options.h"

class Random;

// The next cell to mark in `view`, the shooter's view of `target` with this
// salvo's marks on it; the cell reads CellWater there. `target` is asked only
// whether a hit ship is sunk. Nothing when no untried water is left at all.
std::optional<Cell> ChooseComputerShot(const CellGrid& view, const Board& target, SkillLevel level, Random& random);
