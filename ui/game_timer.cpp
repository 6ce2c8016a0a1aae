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

GameTimer::GameTimer(std::function<void()> onTick, QObject* owner, const char* name)
    : timer_(owner)
{
    if (name)
        timer_.setObjectName(QString::fromLatin1(name));
    // Coarse timers may come 5 % early or late; the computer's delay is what
    // the player set, and the network's silence limit is a promise both ways.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(0);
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

std::unique_ptr<Timer> QtTimers::NewTimer(std::function<void()> onTick)
{
    return std::make_unique<GameTimer>(std::move(onTick));
}
