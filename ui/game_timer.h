// Timers on Qt's event loop that keep the game's timer rules rather than
// Qt's: starting a running timer leaves its count alone (QTimer::start would
// begin it afresh); a different interval on a running timer begins its count
// afresh, the same interval changes nothing; it ticks until stopped, also
// behind a modal box. QtTimers hands them out to whatever takes its timers
// through the game's seam: the match's port, and network play.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

#include "timer_source.h"

class GameTimer final : public Timer {
public:
    // A named timer lies among `owner`'s children while it lives, where
    // tests find it by its name.
    explicit GameTimer(std::function<void()> onTick, QObject* owner = nullptr, const char* name = nullptr);

    void Start() override;
    void Stop() override;
    bool Running() const override;
    std::uint32_t Interval() const override;
    void SetInterval(std::uint32_t ms) override;

private:
    QTimer timer_;
};

class QtTimers final : public TimerSource {
public:
    QtTimers() { sinceStart_.start(); }
    std::unique_ptr<Timer> NewTimer(std::function<void()> onTick) override;
    std::uint64_t NowMs() const override { return static_cast<std::uint64_t>(sinceStart_.elapsed()); }

private:
    QElapsedTimer sinceStart_;
};
