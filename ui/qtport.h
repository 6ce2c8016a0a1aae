// The game's port on Qt: the main window's widgets answer the match's
// requests, and four QTimers keep the game's timer rules.
#pragma once

#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "port.h"

class TForm1;

// A QTimer that keeps the game's rules rather than Qt's: starting a running
// timer leaves its count alone (QTimer::start would begin it afresh); a
// different interval on a running timer begins its count afresh, the same
// interval changes nothing; it ticks until stopped, also behind a modal box.
class TGameTimer {
public:
    TGameTimer(std::uint32_t intervalMs, std::function<void()> onTick);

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

class TQtPort final : public TGamePort {
public:
    explicit TQtPort(TForm1& form);

    void SetPanelCaption(const std::string& text) override;
    void SetPanelVisible(bool visible) override;
    void SetCounterCaption(const std::string& text) override;
    void SetCounterVisible(bool visible) override;
    void SetFinishVisible(bool visible) override;
    void SetBoardHint(const std::string& text) override;
    void RepaintBoard() override;
    bool Confirm(const std::string& question) override;
    void CloseMainWindow() override;
    void StartTimer(TTimerId timer) override;
    void StopTimer(TTimerId timer) override;
    bool TimerRunning(TTimerId timer) const override;
    std::uint32_t TimerInterval(TTimerId timer) const override;
    void SetTimerInterval(TTimerId timer, std::uint32_t ms) override;

    void StopAllTimers();
    TGameTimer& Timer(TTimerId timer) { return *timers_[static_cast<std::size_t>(timer)]; }
    const TGameTimer& Timer(TTimerId timer) const { return *timers_[static_cast<std::size_t>(timer)]; }

private:
    TForm1& form_;
    std::array<std::unique_ptr<TGameTimer>, 4> timers_;
};
