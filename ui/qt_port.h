// The game's port on Qt: the main window's widgets answer the game's
// requests, four game timers tick into its TimerFired, and confirmations are
// Qt message boxes. Screen readers hear of each message as it appears, and
// the board's description follows the phase.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game_timer.h"
#include "port.h"

class MainWindow;

class QtPort final : public GamePort {
public:
    // Only keeps the window; its widgets and game are reached when asked for.
    explicit QtPort(MainWindow& window);

    void SetMessageCaption(const std::string& text) override;
    void SetMessageVisible(bool visible) override;
    void SetCounterCaption(const std::string& text) override;
    void SetCounterVisible(bool visible) override;
    void SetFinishVisible(bool visible) override;
    void SetBoardHint(const std::string& text) override;
    void RepaintBoard() override;
    bool Confirm(const std::string& question) override;
    void CloseMainWindow() override;
    void StartTimer(TimerId timer) override;
    void StopTimer(TimerId timer) override;
    bool TimerRunning(TimerId timer) const override;
    std::uint32_t TimerInterval(TimerId timer) const override;
    void SetTimerInterval(TimerId timer, std::uint32_t ms) override;

    void StopAllTimers();
    GameTimer& Timer(TimerId timer) { return *timers_[static_cast<std::size_t>(timer)]; }
    const GameTimer& Timer(TimerId timer) const { return *timers_[static_cast<std::size_t>(timer)]; }

private:
    // Every request that changes what the window shows may change the phase
    // the board stands for: its description for screen readers follows here.
    void DescribeBoard();

    MainWindow& window_;
    std::array<std::unique_ptr<GameTimer>, 4> timers_;
};
