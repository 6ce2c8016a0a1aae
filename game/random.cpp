#include "random.h"

#include <chrono>
#include <ctime>
#include <random>

namespace {

// The engine's output is fixed by the standard bit for bit; the library's
// distributions are not, which is why Random() draws on its own.
std::mt19937 Engine;
TClock Clock;

} // namespace

std::uint32_t SystemClockMsOfDay()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return static_cast<std::uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + ms);
}

void SetClock(TClock clock)
{
    Clock = std::move(clock);
}

std::uint32_t ClockMsOfDay()
{
    return Clock ? Clock() : SystemClockMsOfDay();
}

void RandSeed(std::uint32_t seed)
{
    Engine.seed(seed);
}

void Randomize()
{
    RandSeed(ClockMsOfDay());
}

std::uint32_t Random(std::uint32_t n)
{
    if (n <= 1)
        return 0;
    // Reject the top of the range that would favour the low results.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % n;
    std::uint32_t draw;
    do
        draw = static_cast<std::uint32_t>(Engine());
    while (draw >= limit);
    return draw % n;
}
