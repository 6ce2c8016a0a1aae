// One match of Залпоград: both boards, the view the board shows, the phase,
// the players, the salvo being marked, the ship held by a player's input, the
// computer's skill and delay, and the generator. A Game owns all of its state
// and takes every input through its public entries: a player's actions
// (Perform), time (TimerFired) and its opponent's moves (Hear). Each entry is
// one event: the game changes its state, then tells its port once that the
// state changed, with what a screen reader hears of it. The game is never
// entered from inside itself: a move its opponent makes while the game is in
// an entry waits in an inbox and is taken, in order, before the event ends.
// The flow is the same whoever the opponent is: the other person at this
// screen, the computer, or a peer across the network.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "action.h"
#include "board_input.h"
#include "fleet.h"
#include "match_state.h"
#include "opponent.h"
#include "options.h"
#include "port.h"
#include "random.h"
#include "spoken.h"

enum class GameMode : std::uint8_t { OnePlayer, TwoPlayers };

class Game final : public PlayedMatch {
public:
    // The port must outlive the game. The clock reseeds the generator before
    // every random fleet and every computer shot. `keys` are what the window
    // calls its keys, for the sentences that name them.
    explicit Game(GamePort& port, Clock clock = SystemClockMsOfDay, KeyNames keys = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // A player's action; one that the moment does not take changes nothing.
    void Perform(const Action& action);

    // A tick of one of the port's timers.
    void TimerFired(TimerId timer);

    // What the opponent did. Heard from inside an entry (an opponent at this
    // screen answers from within the call that asked it), it is taken once
    // that call has returned, before the event ends. A move that does not
    // fit the moment breaks the match off as a broken rule.
    void Hear(const OpponentMove& move) override;

    // The title picture, shown once at start-up until the first match.
    void ShowStartPicture();

    // The title bar's close box. A match whose opponent would be left behind
    // asks first and tells the opponent on Yes; any other lets the window
    // close at once, as always. True when the window may close.
    bool CloseRequested();

    // An opponent from outside the game broke off before its match began (a
    // peer whose coin never fell): the window says why, as where a match ends
    // early. Nothing while a match is under way.
    void BreakOffBeforeMatch(const std::string& message);

    // A match against an opponent from outside the game, a peer across the
    // network, this screen being `player`: 1, who fires first, or 2. Begun
    // from no match or an ended one (another with the same opponent among
    // them), never over a match under way. The opponent must outlive the
    // match; it is told to Leave before the game forgets it.
    void StartMatchWith(Opponent& opponent, int player);

    // The options; both hold for the rest of the run.
    SkillLevel Level() const { return level_; }
    void SetLevel(SkillLevel level) { level_ = level; }
    // The delay between the computer's shots; the options dialog brings it
    // within MinShotDelayMs … MaxShotDelayMs. A new delay takes over a running
    // salvo at once: the next shot comes one new delay from now.
    std::uint32_t ShotDelay() const { return shotDelay_; }
    void SetShotDelay(std::uint32_t ms);

    const MatchState& State() const override { return state_; }
    const CellGrid& View() const { return state_.view; }
    const InputState& Input() const { return input_.State(); }
    const KeyNames& Keys() const { return keys_; }
    // The cursor's frame belongs on the board.
    bool CursorInView() const { return Input().cursor.shown && state_.CursorWorks(); }

private:
    // Tests set positions up by hand through it.
    friend struct GameTestAccess;

    // One whole event: the outermost entry ends it. While a confirmation box
    // stands, the event that asked waits for its answer, and time and the
    // opponent's moves come in as events of their own.
    class Event;

    void Act(const Action& action);
    void Handle(const OpponentMove& move);
    void EndOfEvent();
    bool Ask(const std::string& question);

    // The match as a whole: begun, left, and its messages.
    void RequestNewGame(GameMode mode);
    void RequestExit();
    void ClearForNewMatch();
    void BeginMatch(Opponent& opponent, int localPlayer);
    void LeaveMatch();
    void ShowMessage(const std::string& text);
    void BeginMessage(const std::string& text, MessageLeadsTo leadsTo);
    void Await(Awaited what);

    // The phases, in the order a match meets them.
    void EndMessage();
    void FinishPhase(); // "Закончить"; the computer fires through it too
    void BeginPlacing();
    void EndPlacing();
    void BeginTurn(std::uint8_t player);
    void BeginAiming();
    void ComputerSalvoTick();
    void FireSalvo();
    void SalvoFell(const SalvoResults& results);
    void FleetSunk();
    void DeclareVictory(Rematch* rematch);
    void EndEarly(const std::string& message);
    void AskAnotherMatch();

    GamePort& port_;
    Random random_;
    const KeyNames keys_;
    MatchState state_;
    Speech speech_;
    BoardInput input_{state_, speech_};
    SkillLevel level_ = DefaultSkillLevel;
    std::uint32_t shotDelay_ = DefaultShotDelayMs;
    // Whoever plays the second side while a match lasts, and after it is won
    // while another can follow; none once it has ended. A match at one
    // screen brings its own opponent, which the game keeps; a peer's is kept
    // by whoever began its match.
    Opponent* opponent_ = nullptr;
    std::unique_ptr<Opponent> ownOpponent_;
    Rematch* rematch_ = nullptr; // while another match can follow
    // Entries under way, and how deep the entry that waits for a
    // confirmation's answer is: an entry at that depth begins an event.
    int depth_ = 0;
    int eventDepth_ = 0;
    // Yes/No questions asked so far: a key that asked one has done something.
    std::uint32_t questionsAsked_ = 0;
    std::deque<OpponentMove> inbox_;
};
