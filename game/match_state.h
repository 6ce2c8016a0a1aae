// The state of one match, as whoever draws or describes it reads it: the
// phase, the players, both boards, the view the board shows, the message and
// the board's hint, and what the opponent is to the flow. A Game owns one and
// changes it; everything the window shows is a function of it.
#pragma once

#include <cstdint>
#include <string>

#include "fleet.h"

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

// Who marks a salvo aimed at this screen: a person, by the screen's input,
// or the computer, a shot at each tick of its shot timer.
enum class Hand : std::uint8_t { Person, Computer };

// What a message ends in, by its timer or a click.
enum class MessageLeadsTo : std::uint8_t { Nothing, Placing, Aiming };

// After a won match, another with the same opponent: none can follow, one
// can, we have asked for it, or the opponent offers it.
enum class AnotherMatch : std::uint8_t { None, Possible, Asked, Offered };

// The board view's hint, as the last placing or aiming left it.
enum class BoardHint : std::uint8_t { None, Placing, Aiming, Computer };

// What the match flow needs to know of its opponent, whoever it is.
struct OpponentTraits {
    // How the opponent is named where it shoots: "компьютер", and whose salvo
    // it is, "компьютера"; empty where the player's number names it.
    std::string name;
    std::string nameOfSalvo;
    // A second person plays at this same screen: "our" fleet is then the
    // fleet of whoever's turn it is.
    bool sharesScreen = false;
    // The close box asks before it ends a match under way: the opponent
    // would be left behind.
    bool closeAsksFirst = false;
    friend bool operator==(const OpponentTraits&, const OpponentTraits&) = default;
};

// The match variables and the view; a new Game holds their start values.
struct MatchState {
    MatchPhase phase = MatchPhase::Idle;
    // Matches begun so far, counting another with the same opponent.
    std::uint32_t matchesBegun = 0;
    bool active = false; // a match is under way and nobody has won yet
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
    OpponentTraits opponent;
    bool opponentPlaced = false;
    Awaited awaited = Awaited::Nothing;
    Hand hand = Hand::Person; // who marks the salvo aimed at this screen
    MessageLeadsTo leadsTo = MessageLeadsTo::Nothing;
    AnotherMatch anotherMatch = AnotherMatch::None;
    BoardHint hint = BoardHint::None;
    // The message panel's caption, and whether it shows.
    std::string message;
    bool messageShown = false;
    // The last salvo's results as a screen reader heard them, to hear again.
    std::string lastSalvo;

    std::uint8_t Us() const { return localPlayer; }
    std::uint8_t Them() const { return static_cast<std::uint8_t>(3 - localPlayer); }
    // The computer marks a salvo at this screen now.
    bool ComputerAims() const { return phase == MatchPhase::Aiming && hand == Hand::Computer; }
    // The victory stands: a match was played to its end and nothing new has begun.
    bool Won() const { return phase == MatchPhase::Results && !active; }
    // The board shows a fleet or a sea being shot at, not the start picture
    // or a message: the cursor's keys work, and the cells say what they hold.
    // The victory is a message too: it stands over the last results until a
    // new match. Over a network, our own fleet stands in view after the
    // opponent's salvo until the turn comes back: a player without sight
    // reads it cell by cell meanwhile.
    bool CursorWorks() const
    {
        if (phase == MatchPhase::Results)
            return active;
        if (phase == MatchPhase::Waiting)
            return awaited == Awaited::Pass;
        return phase == MatchPhase::Placing || phase == MatchPhase::Aiming;
    }

    // Whose own fleet the board shows, ships and all: the placer's while a
    // fleet is placed; ours under the opponent's last salvo over a network.
    // 0 where it shows none: a sea shot at shows the hits, never the ships.
    std::uint8_t FleetShown() const
    {
        if (phase == MatchPhase::Placing)
            return currentPlayer;
        return phase == MatchPhase::Waiting && awaited == Awaited::Pass ? Us() : 0;
    }
    // The board shows a sea shot at, with its hits and misses: while a salvo
    // is marked, its results and the victory over them, and our fleet under
    // the opponent's last salvo.
    bool SeaShown() const
    {
        return phase == MatchPhase::Aiming || phase == MatchPhase::Results ||
               (phase == MatchPhase::Waiting && awaited == Awaited::Pass);
    }

    friend bool operator==(const MatchState&, const MatchState&) = default;
};
