// The two settings a player can change: the computer's skill level and the
// delay between its shots. Their lists, names, limits and start values live
// here only; the options dialog, the window and the simulator take them from
// here, so a new level is its entry below, its targeting, and the dialog's room.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class SkillLevel : std::uint8_t {
    Child = 0,   // random untried water
    Pupil = 1,   // follows up every hit
    Student = 2, // follows up only the hits of ships still afloat
};

struct SkillLevelEntry {
    SkillLevel level;
    std::string_view name; // as the options dialog lists it
};

// In the dialog's order, which is also the enumerators' order.
inline constexpr std::array<SkillLevelEntry, 3> SkillLevels{{
    {SkillLevel::Child, "Ребенок"},
    {SkillLevel::Pupil, "Школьник"},
    {SkillLevel::Student, "Студент"},
}};

inline constexpr SkillLevel DefaultSkillLevel = SkillLevel::Student;

constexpr std::size_t LevelIndex(SkillLevel level)
{
    return static_cast<std::size_t>(level);
}

// The level at a place of the list; nothing for a place the list lacks.
constexpr std::optional<SkillLevel> LevelAt(long long index)
{
    if (index < 0 || index >= static_cast<long long>(SkillLevels.size()))
        return std::nullopt;
    return SkillLevels[static_cast<std::size_t>(index)].level;
}

constexpr std::string_view LevelName(SkillLevel level)
{
    return SkillLevels[LevelIndex(level)].name;
}

inline constexpr std::uint32_t MinShotDelayMs = 1;
inline constexpr std::uint32_t MaxShotDelayMs = 3000;
inline constexpr std::uint32_t DefaultShotDelayMs = 300;

// The options dialog's delay text as a delay: any text gives 1 … 3000; a text
// that is no whole number gives 1; digits beyond any integer never overflow.
std::uint32_t DelayFromText(std::string_view text);
