#include "game_timer.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

int ToQtInterval(std::uint32_t ms)
{
    return static_cast<int>(std::min<std::uint32_t>(ms, std::numeric_limits<int>::max()));
}

} // namespace

GameTimer::GameTimer(std::uint32_t intervalMs, std::function<void()> onTick)
{
    // Coarse timers may come 5 % early or late; the computer's delay is what the player set.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(ToQtInterval(intervalMs));
    QObject::connect(&timer_, &QTimer::timeout, std::move(onTick));
}

void GameTimer::Start()
{
    if (!timer_.isActive())
        timer_.start();
}

void GameTimer::Stop()
{
    timer_.stop();
}

bool GameTimer::Running() const
{
    return timer_.isActive();
}

std::uint32_t GameTimer::Interval() const
{
    return static_cast<std::uint32_t>(timer_.interval());
}

void GameTimer::SetInterval(std::uint32_t ms)
{
    const int interval = ToQtInterval(ms);
    if (interval == timer_.interval())
        return;
    if (timer_.isActive())
        timer_.start(interval);
    else
        timer_.setInterval(interval);
}

int GameTimer::RemainingMs() const
{
    return timer_.remainingTime();
}
