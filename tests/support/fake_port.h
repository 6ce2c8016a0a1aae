// A recording fake of the window on a virtual clock. It draws the panels from
// the game's state at every change, as the window does, and records what a
// screen reader is told. Confirmations are answered by a test's callback,
// which may itself let time pass first, as the nested loop of a real modal
// box does. Two fakes may share one clock: both sides of a network match
// live in the same time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "port.h"
#include "virtual_clock.h"

class FakePort : public GamePort {
public:
    // On `shared`, which must outlive the fake; on a clock of its own without one.
    explicit FakePort(VirtualClock* shared = nullptr);
    FakePort(const FakePort&) = delete;
    FakePort& operator=(const FakePort&) = delete;

    // What the window shows, as drawn at the last change.
    std::string messageCaption;
    bool messageVisible = false;
    std::string counterCaption = "Осталось: ";
    bool counterVisible = false;
    bool finishVisible = false;
    std::string hint;
    bool closed = false;
    // Everything said to a screen reader, a sentence each, in order.
    std::vector<std::string> said;
    // How many events have ended, each with its word that the state changed.
    int changes = 0;

    // Every question asked, in order; answered by `answer` (No when unset).
    std::vector<std::string> questions;
    std::function<bool(const std::string&)> answer;

    // Where ticks go: the game's TimerFired, as whoever builds the game wires it.
    std::function<void(TimerId)> dispatch;
    // Called at each change, once the panels are drawn, where a window has
    // brought itself up to date.
    std::function<void()> changed;

    // Each tick, in order: which timer and when.
    std::vector<std::pair<TimerId, std::uint64_t>> ticks;

    void StateChanged(const Game& game) override;
    void Say(const std::string& sentence) override { said.push_back(sentence); }
    bool Confirm(const std::string& question) override;
    void CloseMainWindow() override { closed = true; }

    void StartTimer(TimerId timer) override { At(timer).Start(); }
    void StopTimer(TimerId timer) override { At(timer).Stop(); }
    bool TimerRunning(TimerId timer) const override { return At(timer).Running(); }
    void SetTimerInterval(TimerId timer, std::uint32_t ms) override { At(timer).SetInterval(ms); }
    std::uint32_t TimerInterval(TimerId timer) const { return At(timer).Interval(); }

    VirtualClock& Clock() { return clock_; }
    // Virtual time in milliseconds since the clock was made.
    std::uint64_t Now() const { return clock_.NowMs(); }
    // Lets ms pass, firing every timer that falls due on the way.
    void Advance(std::uint64_t ms) { clock_.Advance(ms); }
    // Lets time pass until the condition holds or limitMs have passed; true if it holds.
    bool AdvanceUntil(const std::function<bool()>& condition, std::uint64_t limitMs = 10'000'000)
    {
        return clock_.AdvanceUntil(condition, limitMs);
    }
    // Of the game's four timers.
    bool AnyTimerRunning() const;
    // When the timer next fires; only meaningful while it runs.
    std::uint64_t DueAt(TimerId timer) const { return At(timer).DueAt(); }

private:
    VirtualTimer& At(TimerId timer) { return *timers_[static_cast<std::size_t>(timer)]; }
    const VirtualTimer& At(TimerId timer) const { return *timers_[static_cast<std::size_t>(timer)]; }

    std::unique_ptr<VirtualClock> ownClock_;
    VirtualClock& clock_;
    std::array<std::unique_ptr<VirtualTimer>, 4> timers_;
};
