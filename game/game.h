// One match of Залпоград: both boards, the view the board shows, the phase,
// the players, the salvo being marked, the ship held by a player's input, the
// computer's skill and delay, and the generator. A Game owns all of its state,
// takes a player's input as actions through Perform and time through
// TimerFired, and reaches the window only through its port.
#pragma once

#include <cstdint>
#include <string>

#include "action.h"
#include "computer.h"
#include "fleet.h"
#include "options.h"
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

    // The side whose turn it is is the computer, which marks and fires on its own.
    bool ComputersTurn() const { return vsComputer && currentPlayer == 2; }

    friend bool operator==(const MatchState&, const MatchState&) = default;
};

// A ship taken hold of while its fleet is placed.
struct HeldShip {
    bool active = false;
    std::uint8_t ship = 0;
    Cell at; // the holder's cell (the pointer's) when the ship last moved
};

// What a player's input holds beside the match: not part of the match, but
// kept here so that every front end shares it and tests reach it headless.
struct InputState {
    HeldShip held;
};

class Game {
public:
    // The port must outlive the game. The clock reseeds the generator before
    // every random fleet and every computer shot.
    explicit Game(GamePort& port, Clock clock = SystemClockMsOfDay);

    // A player's action; one that the moment does not take changes nothing.
    void Perform(const Action& action);

    // A tick of one of the port's timers.
    void TimerFired(TimerId timer);

    // The title picture, shown once at start-up until the first match.
    void ShowStartPicture();

    // The options; both hold for the rest of the run.
    SkillLevel Level() const { return level_; }
    void SetLevel(SkillLevel level) { level_ = level; }
    // The delay between the computer's shots; the options dialog brings it
    // within MinShotDelayMs … MaxShotDelayMs. A new delay takes over a running
    // salvo at once: the next shot comes one new delay from now.
    std::uint32_t ShotDelay() const { return shotDelay_; }
    void SetShotDelay(std::uint32_t ms);

    const MatchState& State() const { return state_; }
    const CellGrid& View() const { return state_.view; }
    const InputState& Input() const { return input_; }

    // For tests that set a position up by hand; the window never calls it.
    MatchState& StateForTesting() { return state_; }

private:
    void StartNewGame(GameMode mode);
    void RequestNewGame(GameMode mode);
    void RequestExit();
    bool Ask(const std::string& question);

    void ShowOwnBoard(const Board& board);
    void ShowShotResults(const Board& board);
    void ShowPhaseMessage(const std::string& text);
    void ShowShotsLeft();
    void SwapPlayers();

    // "Закончить". The computer's last tick calls it too, so that its salvo
    // resolves as a human's does.
    void FinishPhase();
    void EndPlacing();
    void FireSalvo();
    void EndResults();
    void EndMessage();

    void BeginPlacing();
    void BeginAiming(TimerId message);
    void BeginHumanAiming();
    void BeginComputerAiming();
    void ComputerSalvoTick();
    bool ComputerIsAiming() const;

    void PickUp(Cell cell);
    void MoveHeld(Cell cell);
    void PutDown();
    void Turn(Cell cell);
    void ToggleMark(Cell cell);

    GamePort& port_;
    Random random_;
    MatchState state_;
    InputState input_;
    SkillLevel level_ = DefaultSkillLevel;
    std::uint32_t shotDelay_ = DefaultShotDelayMs;
};
