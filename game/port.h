// The one narrow port through which the match drives the window: the message
// panel, the shot counter, the end-of-phase button, the board view's hint and
// repaint, the confirmation box, closing the main window, and the four timers.
// The window implements it with widgets; tests implement it with a recording
// fake on a virtual clock.
#pragma once

#include <cstdint>
#include <string>

enum class TTimerId : std::uint8_t { Timer1, Timer2, Timer3, Timer4 };

inline constexpr std::uint32_t MessageDelayMs = 3000;     // Timer1 … Timer3
inline constexpr std::uint32_t ComputerDelayAtStartMs = 300; // Timer4 at start-up

class TGamePort {
public:
    virtual ~TGamePort() = default;

    virtual void SetPanelCaption(const std::string& text) = 0; // Panel3
    virtual void SetPanelVisible(bool visible) = 0;
    virtual void SetCounterCaption(const std::string& text) = 0; // Label1
    virtual void SetCounterVisible(bool visible) = 0;
    virtual void SetFinishVisible(bool visible) = 0; // SpeedButton5, "Закончить"
    virtual void SetBoardHint(const std::string& text) = 0; // DrawGrid1's tooltip
    virtual void RepaintBoard() = 0; // asks for a repaint; never paints at once

    // The modal Yes/No box; running timers go on firing while it is open,
    // so handlers may run before this returns. True only for Yes.
    virtual bool Confirm(const std::string& question) = 0;
    virtual void CloseMainWindow() = 0;

    // Starting a running timer changes nothing; a different interval on a
    // running timer restarts its count. Ticks repeat until stopped.
    virtual void StartTimer(TTimerId timer) = 0;
    virtual void StopTimer(TTimerId timer) = 0;
    virtual bool TimerRunning(TTimerId timer) const = 0;
    virtual std::uint32_t TimerInterval(TTimerId timer) const = 0;
    virtual void SetTimerInterval(TTimerId timer, std::uint32_t ms) = 0;
};

// The port the game talks to; set once by the window (or a test) before any
// handler runs. Not owned.
void SetGamePort(TGamePort* port);
TGamePort& GamePort();
