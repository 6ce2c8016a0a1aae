// A recording fake of the window and a virtual clock that fires due timers in
// time order, one handler at a time, as the event loop would. Confirmations
// are answered by a test's callback, which may itself let time pass first,
// as the nested loop of a real modal box does. Whoever drives the game may
// hear of each event handled, as a window brings itself up to date then.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "port.h"

class FakePort : public GamePort {
public:
    // What the window shows.
    std::string messageCaption;
    bool messageVisible = false;
    std::string counterCaption = "Осталось: ";
    bool counterVisible = false;
    bool finishVisible = false;
    std::string hint;
    bool closed = false;
    // Everything said to a screen reader, in order.
    std::vector<std::string> said;

    // Every question asked, in order; answered by `answer` (No when unset).
    std::vector<std::string> questions;
    std::function<bool(const std::string&)> answer;

    // Where ticks go: the game's TimerFired, as whoever builds the game wires it.
    std::function<void(TimerId)> dispatch;
    // Called after each tick has been handled, and as a confirmation box
    // opens, where a window brings itself up to date.
    std::function<void()> afterEvent;

    // Virtual time in milliseconds since the fake was made.
    std::uint64_t now = 0;
    // Each tick, in order: which timer and when.
    std::vector<std::pair<TimerId, std::uint64_t>> ticks;

    void SetMessageCaption(const std::string& text) override { messageCaption = text; }
    void SetMessageVisible(bool visible) override { messageVisible = visible; }
    void SetCounterCaption(const std::string& text) override { counterCaption = text; }
    void SetCounterVisible(bool visible) override { counterVisible = visible; }
    void SetFinishVisible(bool visible) override { finishVisible = visible; }
    void SetBoardHint(const std::string& text) override { hint = text; }
    void Announce(const std::string& text) override { said.push_back(text); }
    bool Confirm(const std::string& question) override;
    void CloseMainWindow() override { closed = true; }

    void StartTimer(TimerId timer) override;
    void StopTimer(TimerId timer) override;
    bool TimerRunning(TimerId timer) const override;
    void SetTimerInterval(TimerId timer, std::uint32_t ms) override;
    std::uint32_t TimerInterval(TimerId timer) const;

    // Lets ms pass, firing every timer that falls due on the way.
    void Advance(std::uint64_t ms);
    // Lets time pass until the condition holds or limitMs have passed; true if it holds.
    bool AdvanceUntil(const std::function<bool()>& condition, std::uint64_t limitMs = 10'000'000);
    bool AnyTimerRunning() const;
    // When the timer next fires; only meaningful while it runs.
    std::uint64_t DueAt(TimerId timer) const;

private:
    struct VirtualTimer {
        std::uint32_t interval = 0;
        bool running = false;
        std::uint64_t due = 0;
        std::uint64_t order = 0; // starts earlier fire first at the same moment
    };
    std::array<VirtualTimer, 4> timers_;
    std::uint64_t starts_ = 0;

    VirtualTimer& At(TimerId timer) { return timers_[static_cast<int>(timer)]; }
    const VirtualTimer& At(TimerId timer) const { return timers_[static_cast<int>(timer)]; }
};
