// One match of Залпоград: both boards, the view the board shows, the phase,
// the players, the salvo being marked, the ship held by a player's input, the
// computer's skill and delay, and the generator. A Game owns all of its state,
// takes a player's input as actions through Perform and time through
// TimerFired, and reaches the window only through its port. In a network
// match the second side is a RemoteOpponent, and what it does comes in
// through handlers of its own.
#pragma once

#include <cstdint>
#include <string>

#include "action.h"
#include "computer.h"
#include "fleet.h"
#include "options.h"
#include "port.h"
#include "random.h"
#include "remote_opponent.h"

enum class MatchPhase : std::uint8_t {
    Idle = 0,    // no match has begun yet
    Placing = 1, // a player arranges a fleet
    Aiming = 2,  // a player, or the computer, marks a salvo
    Message = 3, // a message stands between two phases
    Results = 4, // the salvo has fallen; the target's sea is in view
    // A network match waits for the opponent's side, which no timer or click
    // of ours can hurry: none of the above fits, as a message ends by its
    // timer or a click, and aiming and results take the player's input.
    Waiting = 5,
};

// What a network match waits for while its phase is Waiting.
enum class Awaited : std::uint8_t {
    Nothing,
    Fleet,   // the opponent's fleet; a message says so
    Answer,  // the answer to our salvo; our marks stay in view
    Salvo,   // the opponent's salvo; a message says it is the opponent's turn
    Pass,    // the turn handed back; our fleet with the hits and misses it took stays in view
    Verdict, // the match is decided: the opponent's fleet shown and checked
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
    // In a network match the opponent's board is its sea as we have seen
    // it: hits and misses on water, and no ships.
    OneBased<Board, 2> boards;
    CellGrid view{}; // what the board view draws
    // A network match: the player at this screen (1 the host, 2 the joiner),
    // 0 in a match at one screen.
    std::uint8_t localPlayer = 0;
    bool opponentPlaced = false;
    Awaited awaited = Awaited::Nothing;

    // The side whose turn it is is the computer, which marks and fires on its own.
    bool ComputersTurn() const { return vsComputer && currentPlayer == 2; }
    bool Networked() const { return localPlayer != 0; }
    std::uint8_t RemotePlayer() const { return static_cast<std::uint8_t>(3 - localPlayer); }

    friend bool operator==(const MatchState&, const MatchState&) = default;
};

// Who holds a ship: the pointer drags it, the cursor carries it a cell a key.
enum class Holder : std::uint8_t { Pointer, Cursor };

// A ship taken hold of while its fleet is placed.
struct HeldShip {
    bool active = false;
    std::uint8_t ship = 0;
    Cell at; // the holder's cell when the ship last moved
    Holder holder = Holder::Pointer;
    ShipPlace from; // where it lay when taken hold of
    Cell takenAt;   // the holder's cell then
};

// The keyboard's cursor: hidden until the first key on the board, and again
// after a press of the mouse there; it stays where it was left.
struct BoardCursor {
    bool shown = false;
    Cell at;
};

// What a player's input holds beside the match: not part of the match, but
// kept here so that every front end shares it and tests reach it headless.
struct InputState {
    HeldShip held;
    BoardCursor cursor;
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

    // The title bar's close box. A match at one screen lets the window close
    // at once, as always; a network match under way asks first and tells the
    // opponent on Yes. True when the window may close.
    bool CloseRequested();

    // A network match, this screen being `player`: 1 the host, who fires
    // first, or 2 the joiner. Both place at once. Begun from no match or an
    // ended one, never over a match under way. The opponent must outlive the
    // match; it is told to Leave before the game forgets it.
    void StartNetworkMatch(int player, RemoteOpponent& opponent);
    // What the opponent's side did, each checked by the network already. One
    // that does not fit the moment changes nothing.
    void OpponentPlaced();
    void OpponentFired(const SalvoResults& results); // on our fleet
    void SalvoAnswered(const SalvoResults& results); // our salvo's results
    void OpponentPassed();
    // The match is decided, the opponent's fleet shown and found true: whoever
    // fired the last salvo has won.
    void MatchDecided();
    // The opponent left, the connection was lost, or the rules were broken:
    // the match ends with `message`, and the window is free for a new one.
    void MatchBroken(const std::string& message);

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
    // The board shows a fleet or a sea being shot at, not the start picture
    // or a message: the cursor's keys work, and the cells say what they hold.
    bool CursorWorks() const;
    // The cursor's frame belongs on the board.
    bool CursorInView() const { return input_.cursor.shown && CursorWorks(); }

    // For tests that set a position up by hand; the window never calls it.
    MatchState& StateForTesting() { return state_; }

private:
    void ClearForNewMatch();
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
    void BeginBattle();
    void BeginOurTurn();
    void Await(Awaited what);
    void LeaveNetworkMatch();
    void FireOverNetwork();
    void PassOverNetwork();
    void BeginAiming(TimerId message);
    void BeginHumanAiming();
    void BeginComputerAiming();
    void ComputerSalvoTick();
    bool ComputerIsAiming() const;

    void PickUp(Cell cell, Holder holder);
    bool MoveHeld(Cell cell);
    void PutDown();
    void PutBack();
    void Turn(Cell cell);
    void ToggleMark(Cell cell);

    void KeepCursorOnItsShip();
    void HideCursor();
    bool BringCursorIntoView();
    void StepCursor(Cell step);
    void PressAtCursor();
    void TurnAtCursor();

    GamePort& port_;
    RemoteOpponent* opponent_ = nullptr; // in a network match still under way
    Random random_;
    MatchState state_;
    InputState input_;
    SkillLevel level_ = DefaultSkillLevel;
    std::uint32_t shotDelay_ = DefaultShotDelayMs;
};
