// Whoever plays against the player at this screen: the other person at the
// same screen, the computer, or a peer across the network. The match flow
// tells its opponent what our side did at the moments of a match, and hears
// what the opponent does as moves through one entry, Game::Hear, whatever
// kind of opponent it is; what the flow needs to know of it, the opponent
// says in its traits.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "fleet.h"
#include "match_state.h" // Hand, OpponentTraits
#include "salvo.h"       // SalvoResults

// An opponent with whom another match can follow a decided one.
class Rematch {
public:
    // Our player wants another. When the opponent wants one too, the match
    // begins (Game::StartMatchWith); until then, its offer comes as OffersAgain.
    virtual void Ask() = 0;

protected:
    ~Rematch() = default;
};

// The opponent's moves, each told to the game once, at its moment.
namespace move {
// Its fleet is to be placed at this screen next.
struct PlacesHere {
    friend bool operator==(const PlacesHere&, const PlacesHere&) = default;
};
// Its fleet stands: given, when it was laid out where the game may keep it,
// or hidden behind a commitment across the network.
struct Placed {
    std::optional<Board> fleet;
    friend bool operator==(const Placed&, const Placed&) = default;
};
// Our salvo's results, a cell each.
struct Answered {
    SalvoResults results;
    friend bool operator==(const Answered&, const Answered&) = default;
};
// Its turn, marked at this screen by `hand`, after a turn message.
struct AimsHere {
    Hand hand = Hand::Person;
    friend bool operator==(const AimsHere&, const AimsHere&) = default;
};
// Its turn, aimed elsewhere: the salvo comes as Fired.
struct AimsAway {
    friend bool operator==(const AimsAway&, const AimsAway&) = default;
};
// Its salvo, aimed elsewhere, on our fleet, with what each shot struck there.
struct Fired {
    SalvoResults results;
    friend bool operator==(const Fired&, const Fired&) = default;
};
// It has seen its salvo's results: the turn is ours.
struct Passed {
    friend bool operator==(const Passed&, const Passed&) = default;
};
// A fleet is sunk and the opponent agrees: whoever fired last has won.
// Another match can follow where `rematch` is given.
struct Decided {
    Rematch* rematch = nullptr;
    friend bool operator==(const Decided&, const Decided&) = default;
};
// A match is decided, and the opponent offers another.
struct OffersAgain {
    friend bool operator==(const OffersAgain&, const OffersAgain&) = default;
};
// The match ends early with `message`: the opponent left, the connection
// was lost, or the rules were broken. Once a match is decided, no other
// can follow it any more.
struct Broke {
    std::string message;
    friend bool operator==(const Broke&, const Broke&) = default;
};
} // namespace move

using OpponentMove = std::variant<move::PlacesHere, move::Placed, move::Answered, move::AimsHere, move::AimsAway,
                                  move::Fired, move::Passed, move::Decided, move::OffersAgain, move::Broke>;

// The match an opponent plays in, as the opponent meets it: the state it
// may read, and the one entry its moves go to. The game is one.
class PlayedMatch {
public:
    virtual const MatchState& State() const = 0;
    virtual void Hear(const OpponentMove& move) = 0;

protected:
    ~PlayedMatch() = default;
};

class Opponent {
public:
    virtual ~Opponent() = default;

    virtual OpponentTraits Traits() const = 0;

    // Each is called once at its moment of the match, never out of turn. The
    // opponent answers with a move, from within the call when it plays at
    // this screen (the game takes it once the call has returned), or later
    // from across the network.
    //
    // Our fleet stands; the opponent's is placed here (PlacesHere), at once
    // (Placed), or already was or will be (Placed, in its own time).
    virtual void FleetPlaced(const Board& ours) = 0;
    // Our salvo at its fleet: answered by Answered.
    virtual void Fire(const std::vector<Cell>& cells) = 0;
    // The turn is the opponent's: it aims here (AimsHere) or away (AimsAway).
    virtual void TakeTurn() = 0;
    // A salvo has sunk a fleet, which the game has seen: the victory stands
    // once the opponent agrees (Decided).
    virtual void FleetSunk() = 0;
    // The player leaves the match, or declines another once it is decided;
    // nothing more of it reaches the game.
    virtual void Leave() = 0;
};
