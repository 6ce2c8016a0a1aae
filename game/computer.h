// The computer opponent's choice of its next target, and the shot delay as
// the options dialog's text gives it. Pure functions of what they are handed:
// a simulator may call them for two shooters at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "fleet.h"

class Random;

enum class SkillLevel : std::uint8_t {
    Child = 0,   // "Ребенок": random untried water
    Pupil = 1,   // "Школьник": follows up every hit
    Student = 2, // "Студент": follows up only the hits of ships still afloat
};

// The next cell to mark in `view`, the shooter's view of `target` with this
// salvo's marks on it; the cell reads CellWater there. `target` is asked only
// whether a hit ship is sunk. Nothing when no untried water is left at all.
std::optional<Cell> ChooseComputerShot(const CellGrid& view, const Board& target, SkillLevel level, Random& random);

inline constexpr std::uint32_t MinComputerDelayMs = 1;
inline constexpr std::uint32_t MaxComputerDelayMs = 3000;
// The options dialog's delay text as a delay: any text gives 1 … 3000; a text
// that is no whole number gives 1; digits beyond any integer never overflow.
std::uint32_t DelayFromText(std::string_view text);
