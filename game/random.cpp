/*
 * Draws bounded numbers from a seeded engine, and reads the time of day that can reseed it.
 */
#include "random.h"

#include <chrono>
#include <ctime>
#include <utility>

std::uint32_t SystemClockMsOfDay()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The broken-down local time stops at whole seconds, so the milliseconds come from the clock
    // itself.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return static_cast<std::uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + ms);
}

Random::Random(Clock clock)
    : clock_(clock ? std::move(clock) : Clock(SystemClockMsOfDay))
{
}

std::uint32_t Random::ClockReading() const
{
    return clock_();
}

void Random::Seed(std::uint32_t seed)
{
    engine_.Seed(seed);
}

void Random::ReseedFromClock()
{
    Seed(ClockReading());
}

std::uint32_t Random::Below(std::uint32_t n)
{
    // This also keeps a zero n out of the remainders below.
    if (n <= 1)
        return 0;
    // Reject the top of the range that would favour the low results.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % n;
    // For n = 10 limit is 4294967290, a multiple of 10; the few draws from there up are repeated.
    std::uint32_t draw;
    do
        draw = static_cast<std::uint32_t>(engine_());
    while (draw >= limit);
    return draw % n;
}
