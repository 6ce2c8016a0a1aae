// The one seam through which everything with a notion of time gets its
// timers: the match's four, and the network's keepalive, silence watch, coin
// and restore limits. The window gives Qt timers; tests give a virtual clock
// that fires due timers in time order, so that a whole match, network time
// included, runs in milliseconds and the same way every time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// Starting a running timer changes nothing; a different interval on a
// running timer begins its count afresh, the same one changes nothing. Ticks
// repeat until it is stopped: a one-shot use stops it in its handler.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool Running() const = 0;
    virtual std::uint32_t Interval() const = 0; // milliseconds
    virtual void SetInterval(std::uint32_t ms) = 0;
};

class TimerSource {
public:
    virtual ~TimerSource() = default;
    // A stopped timer of interval 0 whose ticks call `onTick`. A handler may
    // start and stop timers, and may destroy any timer but its own.
    virtual std::unique_ptr<Timer> NewTimer(std::function<void()> onTick) = 0;
    // Milliseconds on the clock the timers run on, from a moment of its own.
    virtual std::uint64_t NowMs() const = 0;
};
