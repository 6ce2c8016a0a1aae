// The program's one pseudo-random generator and the clock it is reseeded
// from. Both are replaceable so that a test can fix the clock reading; the
// draws are the same on every compiler for the same seed.
#pragma once

#include <cstdint>
#include <functional>

// Milliseconds since local midnight.
using TClock = std::function<std::uint32_t()>;

std::uint32_t SystemClockMsOfDay();
// An empty clock restores the system clock.
void SetClock(TClock clock);
std::uint32_t ClockMsOfDay();

void RandSeed(std::uint32_t seed);
// Reseeds the generator from the clock.
void Randomize();
// Uniform in 0 … n − 1 without modulo bias; n must be at least 1.
std::uint32_t Random(std::uint32_t n);
