// A virtual clock for the game's and the network's timers alike: time passes
// only when a test lets it, and due timers then fire in time order, one
// handler at a time and each to its end, as the event loop would. Timers due
// at the same moment fire in the order they were started. A handler may
// start, stop or destroy timers, and let more time pass itself, as the nested
// loop of a modal box does.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "timer_source.h"

class VirtualClock;

class VirtualTimer final : public Timer {
public:
    ~VirtualTimer() override;
    VirtualTimer(const VirtualTimer&) = delete;
    VirtualTimer& operator=(const VirtualTimer&) = delete;

    void Start() override;
    void Stop() override;
    bool Running() const override;
    std::uint32_t Interval() const override;
    void SetInterval(std::uint32_t ms) override;
    // When it next fires; only meaningful while it runs.
    std::uint64_t DueAt() const;

private:
    friend class VirtualClock;
    VirtualTimer(VirtualClock& clock, std::uint64_t id) : clock_(clock), id_(id) {}

    VirtualClock& clock_;
    const std::uint64_t id_;
};

class VirtualClock final : public TimerSource {
public:
    VirtualClock() = default;
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    std::unique_ptr<Timer> NewTimer(std::function<void()> onTick) override { return NewVirtualTimer(std::move(onTick)); }
    std::unique_ptr<VirtualTimer> NewVirtualTimer(std::function<void()> onTick);
    std::uint64_t NowMs() const override { return now_; }

    // Lets ms pass, firing every timer that falls due on the way.
    void Advance(std::uint64_t ms);
    // Lets time pass, timer by timer, until the condition holds or limitMs
    // have passed; true if it holds.
    bool AdvanceUntil(const std::function<bool()>& condition, std::uint64_t limitMs = 10'000'000);
    // When the next running timer is due; nothing while none runs.
    std::optional<std::uint64_t> NextDue() const;

private:
    friend class VirtualTimer;
    struct Entry {
        std::function<void()> onTick;
        std::uint32_t interval = 0;
        bool running = false;
        std::uint64_t due = 0;
        std::uint64_t order = 0; // started earlier, fires first at the same moment
    };

    std::map<std::uint64_t, Entry> entries_;
    std::uint64_t now_ = 0;
    std::uint64_t nextId_ = 0;
    std::uint64_t starts_ = 0;
};
