// The pseudo-random generator and the clock it is reseeded from. The clock is
// handed in, so that a test can fix its reading; the draws are the same on
// every compiler for the same seed.
#pragma once

#include <cstdint>
#include <functional>

#include "mersenne_twister.h"

// Milliseconds since local midnight.
using Clock = std::function<std::uint32_t()>;

std::uint32_t SystemClockMsOfDay();

class Random {
public:
    // An empty clock reads the system's time of day.
    explicit Random(Clock clock = SystemClockMsOfDay);

    std::uint32_t ClockReading() const;
    void Seed(std::uint32_t seed);
    void ReseedFromClock();
    // Uniform in 0 … n − 1 without modulo bias; n must be at least 1.
    std::uint32_t Below(std::uint32_t n);

private:
    // MT19937, whose output the standard fixes bit for bit; the library's
    // distributions are not fixed, which is why Below() draws on its own.
    MersenneTwister engine_;
    Clock clock_;
};
