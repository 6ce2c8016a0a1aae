// The one narrow port through which a game drives the window: the message
// panel, the shot counter, the end-of-phase button, the board view's hint,
// what a screen reader hears, the confirmation box, closing the main window,
// and the four timers. The board itself is drawn from the game's state by
// whoever handles the event, once it is handled: the game never asks.
// The window implements it with widgets; tests implement it with a recording
// fake on a virtual clock. Whoever builds the port also routes its timers'
// ticks to the game's TimerFired.
#pragma once

#include <cstdint>
#include <string>

enum class TimerId : std::uint8_t {
    PlacingMessage,      // ends the message before a player places a fleet
    TurnMessage,         // ends the message before a human aims
    ComputerTurnMessage, // ends the message before the computer aims
    ComputerShot,        // marks one shot of the computer's salvo a tick
};

inline constexpr std::uint32_t MessageDelayMs = 3000; // the three message timers

class GamePort {
public:
    virtual ~GamePort() = default;

    virtual void SetMessageCaption(const std::string& text) = 0;
    virtual void SetMessageVisible(bool visible) = 0;
    virtual void SetCounterCaption(const std::string& text) = 0;
    virtual void SetCounterVisible(bool visible) = 0;
    virtual void SetFinishVisible(bool visible) = 0; // "Закончить"
    virtual void SetBoardHint(const std::string& text) = 0; // the board view's tooltip
    // Says what just happened to whoever listens through a screen reader;
    // nothing shows on screen.
    virtual void Announce(const std::string& text) = 0;

    // The modal Yes/No box; running timers go on firing while it is open,
    // so handlers may run before this returns. The board shows the game as
    // it stands when the box opens. True only for Yes.
    virtual bool Confirm(const std::string& question) = 0;
    virtual void CloseMainWindow() = 0;

    // Starting a running timer changes nothing; a different interval on a
    // running timer restarts its count. Ticks repeat until stopped. The game
    // sets every interval before it starts a timer.
    virtual void StartTimer(TimerId timer) = 0;
    virtual void StopTimer(TimerId timer) = 0;
    virtual bool TimerRunning(TimerId timer) const = 0;
    virtual void SetTimerInterval(TimerId timer, std::uint32_t ms) = 0;
};
