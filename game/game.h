// One match of Залпоград: both boards, the view the board shows, the phase,
// the players, the salvo being marked, the ship held by a player's input, the
// computer's skill and delay, and the generator. A Game owns all of its state,
// takes a player's input as actions through Perform, time through
// TimerFired and its opponent's moves through Hear, and reaches the window
// only through its port. The flow is the same whoever the opponent is: the
// other person at this screen, the computer, or a peer across the network.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "action.h"
#include "board_input.h"
#include "fleet.h"
#include "opponent.h"
#include "options.h"
#include "port.h"
#include "random.h"

enum class MatchPhase : std::uint8_t {
    Idle = 0,    // no match has begun yet
    Placing = 1, // a player arranges a fleet
    Aiming = 2,  // a player, or the computer, marks a salvo
    Message = 3, // a message stands between two phases
    Results = 4, // the salvo has fallen; the target's sea is in view
    // The opponent's answer is awaited, which no timer or click of ours can
    // hurry: none of the above fits, as a message ends by its timer or a
    // click, and aiming and results take the player's input. An opponent at
    // this screen answers at once, so only a peer's is ever seen.
    Waiting = 5,
};

// What the match waits for while its phase is Waiting.
enum class Awaited : std::uint8_t {
    Nothing,
    Fleet,   // the opponent's fleet; a message says so
    Answer,  // the answer to our salvo; our marks stay in view
    Salvo,   // the opponent's salvo; a message says it is the opponent's turn
    Pass,    // the turn handed back; our fleet with the hits and misses it took stays in view
    Verdict, // a fleet is sunk: the opponent's agreement (across the network, its fleet shown and checked)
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
    // The opponent's board is its fleet where the game keeps it, else its
    // sea as we have seen it: hits and misses on water, and no ships.
    OneBased<Board, 2> boards;
    CellGrid view{}; // what the board view draws
    // The player whose opponent the match plays against: player 1 at one
    // screen (where the other person, or the computer, is player 2), the
    // host's or the joiner's number across the network; 0 before any match.
    std::uint8_t localPlayer = 0;
    bool overNetwork = false; // each screen shows only its own side
    bool opponentPlaced = false;
    // The match is won, and another with the same opponent can be had.
    bool anotherMatchPossible = false;
    Awaited awaited = Awaited::Nothing;
    Hand hand = Hand::Person; // who marks the salvo aimed at this screen
    // The message panel's caption, as it was last set, and whether it shows.
    std::string message;
    bool messageShown = false;
    // The last salvo's results as a screen reader heard them, to hear again.
    std::string lastSalvo;

    // The side whose turn it is is the computer, which marks and fires on its own.
    bool ComputersTurn() const { return vsComputer && currentPlayer == 2; }
    bool Networked() const { return overNetwork; }
    std::uint8_t RemotePlayer() const { return static_cast<std::uint8_t>(3 - localPlayer); }

    friend bool operator==(const MatchState&, const MatchState&) = default;
};

class Game {
public:
    // The port must outlive the game. The clock reseeds the generator before
    // every random fleet and every computer shot.
    explicit Game(GamePort& port, Clock clock = SystemClockMsOfDay);
    ~Game();

    // A player's action; one that the moment does not take changes nothing.
    void Perform(const Action& action);

    // A tick of one of the port's timers.
    void TimerFired(TimerId timer);

    // What the opponent did; a move that does not fit the moment changes nothing.
    void Hear(const OpponentMove& move);

    // The title picture, shown once at start-up until the first match.
    void ShowStartPicture();

    // The title bar's close box. A match at one screen lets the window close
    // at once, as always; a network match under way asks first and tells the
    // opponent on Yes. True when the window may close.
    bool CloseRequested();

    // A match against an opponent from outside the game, a peer across the
    // network, this screen being `player`: 1, who fires first, or 2. Begun
    // from no match or an ended one (another with the same opponent among
    // them), never over a match under way. The
    // opponent must outlive the match; it is told to Leave before the game
    // forgets it.
    void StartMatchWith(Opponent& opponent, int player);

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
    const InputState& Input() const { return input_.State(); }
    // The board shows a fleet or a sea being shot at, not the start picture
    // or a message: the cursor's keys work, and the cells say what they hold.
    bool CursorWorks() const { return input_.CursorWorks(); }
    // The cursor's frame belongs on the board.
    bool CursorInView() const { return Input().cursor.shown && CursorWorks(); }

    // For tests that set a position up by hand; the window never calls it.
    MatchState& StateForTesting() { return state_; }

private:
    // The match as a whole: begun, left, and its messages.
    void RequestNewGame(GameMode mode);
    void RequestExit();
    bool Ask(const std::string& question);
    void ClearForNewMatch();
    void StartNewGame(GameMode mode);
    void BeginMatch(Opponent& opponent, int localPlayer);
    void LeaveMatch();
    std::uint8_t Us() const { return state_.localPlayer; }
    std::uint8_t Them() const { return state_.RemotePlayer(); }

    void ShowOwnBoard(const Board& board);
    void ShowShotResults(const Board& board);
    void ShowMessage(const std::string& text);
    void ShowPhaseMessage(const std::string& text);
    void HideMessage();
    void ShowShotsLeft();
    void Await(Awaited what);

    // The phases, in the order a match meets them.
    void Next();
    void Back();
    void EndMessage();
    void FinishPhase(); // "Закончить"; the computer fires through it too
    void BeginPlacing();
    void EndPlacing();
    void BeginBattle();
    void BeginOurTurn();
    void BeginTheirTurn();
    void BeginAiming(TimerId message);
    void BeginHumanAiming();
    void BeginComputerAiming();
    void ComputerSalvoTick();
    bool ComputerIsAiming() const;
    void FireSalvo();
    void SalvoFell(const SalvoResults& results);
    void AnnounceSalvo(const SalvoResults& results);
    void FleetSunk();
    void EndResults();
    void DeclareVictory();
    void EndEarly(const std::string& message);
    void AskAnotherMatch();
    void OpponentOffersAgain();
    void AnotherMatchDeclined();

    // The opponent's moves that are more than a step above.
    void OpponentPlacesHere();
    void OpponentPlaced(const move::Placed& placed);
    void OpponentAimsHere(Hand hand);
    void OpponentFired(const std::vector<Cell>& cells);

    GamePort& port_;
    Random random_;
    MatchState state_;
    BoardInput input_{state_, port_};
    SkillLevel level_ = DefaultSkillLevel;
    std::uint32_t shotDelay_ = DefaultShotDelayMs;
    // Whoever plays the second side while a match lasts; none once it has
    // ended. A match at one screen brings its own opponent, which the game
    // keeps; a peer's is kept by whoever began its match.
    Opponent* opponent_ = nullptr;
    std::unique_ptr<Opponent> ownOpponent_;
    // The opponent of the match just won, while another with it may follow.
    Opponent* wonAgainst_ = nullptr;
    bool offeredAgain_ = false; // by the opponent: our wish begins the match
};
