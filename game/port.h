// The one narrow port through which a game reaches its window: the word that
// the state changed, what a screen reader hears, the confirmation box,
// closing the main window, and the four timers. The window draws everything
// it shows from the game's state when it hears of a change; the game pushes
// no widget. The window implements it with widgets; tests implement it with
// a recording fake on a virtual clock. Whoever builds the port also routes
// its timers' ticks to the game's TimerFired.
#pragma once

#include <cstdint>
#include <string>

class Game;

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

    // An event has been handled, whole: the window draws the game as it now
    // stands. Also as a confirmation box opens, so that the board behind it
    // shows the game as it stands then. Never in an event's middle.
    virtual void StateChanged(const Game& game) = 0;
    // A sentence for whoever listens through a screen reader, told just
    // before StateChanged, in the order said; nothing shows on screen.
    virtual void Say(const std::string& sentence) = 0;

    // The modal Yes/No box; running timers go on firing while it is open,
    // and the opponent's moves go on arriving, so the game may handle other
    // events before this returns. True only for Yes.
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
