// One match of Залпоград, driven by the window's events: both boards, the
// view the board shows, the phase, the players, the salvo being marked, the
// ship held by the mouse, the computer's skill and the generator. A Game owns
// all of its state; it reaches the window only through its port.
#pragma once

#include <cstdint>
#include <string>

#include "computer.h"
#include "fleet.h"
#include "port.h"
#include "random.h"

enum class MatchPhase : std::uint8_t {
    Idle = 0,    // no match has begun yet
    Placing = 1, // a player arranges a fleet
    Aiming = 2,  // a player, or the computer, marks a salvo
    Message = 3, // a message stands between two phases
    Results = 4, // the salvo has fallen; the target's sea is in view
};

enum class GameMode : std::uint8_t { OnePlayer, TwoPlayers };

enum class MouseButton : std::uint8_t { Left, Right, Middle };

// The match variables and the view; a new Game holds their start values.
struct MatchState {
    MatchPhase phase = MatchPhase::Idle;
    bool active = false;     // a match is under way and nobody has won yet
    bool vsComputer = false; // player 2 is the computer
    std::uint8_t currentPlayer = 0;
    std::uint8_t otherPlayer = 0;
    std::uint8_t shotsLeft = 0; // of the salvo being marked
    OneBased<Board, 2> boards;
    CellGrid view{}; // what the board view draws

    friend bool operator==(const MatchState&, const MatchState&) = default;
};

// A ship held by the mouse while its fleet is placed.
struct ShipDrag {
    bool active = false;
    std::uint8_t ship = 0;
    std::int32_t x = 0; // the cell the pointer was on when the ship last moved
    std::int32_t y = 0;
};

class Game {
public:
    // The port must outlive the game. The clock reseeds the generator before
    // every random fleet and every computer shot.
    explicit Game(GamePort& port, Clock clock = SystemClockMsOfDay);

    // The side buttons, Esc, and a click on the message panel.
    void OnePlayerClicked();
    void TwoPlayersClicked();
    void ExitClicked();
    // "Закончить": placing done, salvo fired, results seen. The computer's
    // last tick calls it too, so that its salvo resolves as a human's does.
    void FinishPhase();
    void MessageClicked();

    // The board view's mouse, in cells; (-1, -1) is a position on no cell.
    void BoardPressed(MouseButton button, std::int32_t x, std::int32_t y);
    void BoardMoved(std::int32_t x, std::int32_t y);
    // Any button's release, wherever it happens. Also called whenever a box or
    // dialog takes the mouse, so that no drag outlives that moment.
    void BoardReleased();

    // A tick of one of the port's timers.
    void TimerFired(TimerId timer);

    // The title picture, shown once at start-up until the first match.
    void ShowStartPicture();

    // The options; both hold for the rest of the run.
    SkillLevel Level() const { return level_; }
    void SetLevel(SkillLevel level) { level_ = level; }
    // The computer's shot timer's interval: a new delay takes over a running
    // salvo at once.
    std::uint32_t ShotDelay() const;
    void SetShotDelay(std::uint32_t ms);

    const MatchState& State() const { return state_; }
    const CellGrid& View() const { return state_.view; }
    const ShipDrag& Drag() const { return drag_; }

    // For tests that set a position up by hand; the window never calls it.
    MatchState& StateForTesting() { return state_; }

private:
    void StartNewGame(GameMode mode);
    void NewGameClicked(GameMode mode);
    bool Ask(const std::string& question);

    void ShowOwnBoard(const Board& board);
    void ShowShotResults(const Board& board);
    void ShowPhaseMessage(const std::string& text);
    void ShowShotsLeft();
    void SwapPlayers();

    void EndPlacing();
    void FireSalvo();
    void EndResults();

    void BeginPlacing();
    void BeginHumanAiming();
    void BeginComputerAiming();
    void ComputerSalvoTick();
    bool ComputerIsAiming() const;

    void PressWhilePlacing(MouseButton button, std::int32_t x, std::int32_t y);
    void PressWhileAiming(std::int32_t x, std::int32_t y);

    GamePort& port_;
    Random random_;
    MatchState state_;
    ShipDrag drag_;
    SkillLevel level_ = SkillLevel::Student;
};
