// A recording fake of the window and a virtual clock that fires due timers in
// time order, one handler at a time, as the event loop would. Confirmations
// are answered by a test's callback, which may itself let time pass first,
// as the nested loop of a real modal box does.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "port.h"

class TFakePort : public TGamePort {
public:
    // What the window shows.
    std::string PanelCaption;
    bool PanelVisible = false;
    std::string CounterText = "Осталось: ";
    bool CounterVisible = false;
    bool FinishVisible = false;
    std::string Hint;
    int Repaints = 0;
    bool Closed = false;

    // Every question asked, in order; answered by Answer (No when unset).
    std::vector<std::string> Questions;
    std::function<bool(const std::string&)> Answer;

    // Where ticks go; the game's handlers unless a test says otherwise.
    std::function<void(TTimerId)> Dispatch;

    // Virtual time in milliseconds since the fake was made.
    std::uint64_t Now = 0;
    // Each tick, in order: which timer and when.
    std::vector<std::pair<TTimerId, std::uint64_t>> Ticks;

    TFakePort();
    ~TFakePort() override;

    void SetPanelCaption(const std::string& text) override { PanelCaption = text; }
    void SetPanelVisible(bool visible) override { PanelVisible = visible; }
    void SetCounterCaption(const std::string& text) override { CounterText = text; }
    void SetCounterVisible(bool visible) override { CounterVisible = visible; }
    void SetFinishVisible(bool visible) override { FinishVisible = visible; }
    void SetBoardHint(const std::string& text) override { Hint = text; }
    void RepaintBoard() override { ++Repaints; }
    bool Confirm(const std::string& question) override;
    void CloseMainWindow() override { Closed = true; }

    void StartTimer(TTimerId timer) override;
    void StopTimer(TTimerId timer) override;
    bool TimerRunning(TTimerId timer) const override;
    std::uint32_t TimerInterval(TTimerId timer) const override;
    void SetTimerInterval(TTimerId timer, std::uint32_t ms) override;

    // Lets ms pass, firing every timer that falls due on the way.
    void Advance(std::uint64_t ms);
    // Lets time pass until the condition holds or limitMs have passed; true if it holds.
    bool AdvanceUntil(const std::function<bool()>& condition, std::uint64_t limitMs = 10'000'000);
    bool AnyTimerRunning() const;
    // When the timer next fires; only meaningful while it runs.
    std::uint64_t DueAt(TTimerId timer) const;

private:
    struct TTimer {
        std::uint32_t Interval = 0;
        bool Running = false;
        std::uint64_t Due = 0;
        std::uint64_t Order = 0; // starts earlier fire first at the same moment
    };
    std::array<TTimer, 4> Timers_;
    std::uint64_t Starts_ = 0;

    TTimer& At(TTimerId timer) { return Timers_[static_cast<int>(timer)]; }
    const TTimer& At(TTimerId timer) const { return Timers_[static_cast<int>(timer)]; }
};
