// The computer opponent: its skill, its choice of the next target and its
// salvo marked one shot a tick of Timer4 (whose interval is the shot delay).
#pragma once

#include <cstdint>
#include <string_view>

// 0 "Ребенок", 1 "Школьник", 2 "Студент".
extern std::uint8_t Difficulty;

// The next cell to mark; it reads cellWater in the view. False when no
// untried water is left at all.
bool ChooseComputerShot(std::int32_t& X, std::int32_t& Y);
void Timer4Timer();

inline constexpr std::uint32_t MinComputerDelayMs = 1;
inline constexpr std::uint32_t MaxComputerDelayMs = 3000;
// The options dialog's delay text as a delay: any text gives 1 … 3000; a text
// that is no whole number gives 1; digits beyond any integer never overflow.
std::uint32_t DelayFromText(std::string_view text);
