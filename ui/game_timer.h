// A QTimer that keeps the game's rules rather than Qt's: starting a running
// timer leaves its count alone (QTimer::start would begin it afresh); a
// different interval on a running timer begins its count afresh, the same
// interval changes nothing; it ticks until stopped, also behind a modal box.
#pragma once

#include <QTimer>

#include <cstdint>
#include <functional>

class GameTimer {
public:
    GameTimer(std::uint32_t intervalMs, std::function<void()> onTick);

    void Start();
    void Stop();
    bool Running() const;
    std::uint32_t Interval() const;
    void SetInterval(std::uint32_t ms);
    // Milliseconds to the next tick, -1 when stopped: for tests that check the
    // count was or was not begun afresh.
    int RemainingMs() const;

private:
    QTimer timer_;
};
