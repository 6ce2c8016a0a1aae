// Every sentence a screen reader hears of a match, in the game's Russian: a
// cell by its coordinates and what it holds, a ship in words, a salvo with
// the places it hit, each phase in a line, where the two fleets stand, the
// board's description with the keys of the moment, and the words of each
// event. The window hands in only what it calls its keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input_state.h"
#include "match_state.h"
#include "salvo.h"

// The names the window gives its keys: as a screen reader says each (the
// arrows go by one name together), and the one a message shows on screen.
struct KeyNames {
    std::string arrows;
    std::string space;
    std::string turn;
    std::string enter;
    std::string escape;
    std::string onePlayer;
    std::string twoPlayers;
    std::string lastSalvo;
    std::string standing;
    std::string fleet;
    std::string nextShip;
    std::string previousShip;
    std::string sea;
    std::string nextHit;
    std::string previousHit;
    std::string anotherMatch;
    std::string anotherMatchLabel; // as the message that offers another match prints it
};

// A cell as a player reads the board: its column letter, А to Ф without Ё and
// Й, and its row number, 1 to 20 ("Д7" for x 4, y 6); empty off the grid.
std::string CoordinatesOf(Cell cell);

// The cell's coordinates followed by what it shows the player: "вода" or
// "палуба" (of the ship held, if it is held) while a fleet is placed;
// "вода", "отмечено", "попадание" or "промах" while a salvo is marked or its
// results stand. Nothing follows them where the board shows no match.
std::string CellInWords(const MatchState& state, const InputState& input, Cell cell);

// The ship's size and where it lies: "четыре палубы, Б3–Д3, по горизонтали";
// the T and the ship of two offset rows by their rows ("буквой Т: Б4–Г4 и В3").
std::string ShipInWords(const Board& board, std::uint8_t ship);

// What a person did to a ship, and where the ship now lies.
std::string SaidOfShip(const std::string& what, const Board& board, std::uint8_t ship);

// A ship of the fleet the board shows (MatchState::FleetShown): its size and
// place, and under the opponent's fire its decks hit ("попадания: В3") or
// none ("без попаданий").
std::string SaidShip(const MatchState& state, std::uint8_t ship);

// That fleet ship by ship, in the order a player reading the board meets
// them; or, where the board shows no fleet of ours, that it does not.
std::string SaidFleet(const MatchState& state);

// The sea shot at as the board shows it: the hits counted and named in
// reading order, the misses counted, and the marks of the salvo being
// marked; nothing of the ships a shooter has not hit. Where the board shows
// no shots, that it does not.
std::string SaidSea(const MatchState& state);

// Whose salvo it is: "игрока 1", or the opponent's own name for it ("компьютера").
std::string ShooterOf(const MatchState& state);

// A salvo that has fallen: its counts, then the cells it hit in reading order.
std::string SaidSalvo(const std::string& shooter, const SalvoResults& results);

// The phase in a line: whose turn it is and at what, the shots left while
// aiming, the victory.
std::string PhaseLine(const MatchState& state);

// Where the match stands: the intact decks of our fleet, the opponent's decks
// still afloat, and the phase with the shots left.
std::string SaidStanding(const MatchState& state);

// What the board stands for now and the keys to use: while a message is up,
// the message. A key that does nothing at the moment says it too: where the
// player is, and what can be done.
std::string BoardDescription(const MatchState& state, const KeyNames& keys);

// The phase in a line, as it begins: whose turn it is and at what, with the
// shots left; after a victory, how to begin a new match. Empty where a
// message says it, or the salvo's results do.
std::string PhaseAnnouncement(const MatchState& state, const KeyNames& keys);

// What a screen reader hears of each event: what was said during it, in
// order; then the message, as it appears or changes in view; then the phase,
// as it begins. Only the event's end is heard: a winning salvo passes through
// its results on the way to the victory, and only the victory is announced.
class Speech {
public:
    void Say(std::string sentence);
    // Nothing said yet in the event.
    bool Quiet() const { return said_.empty(); }
    // The event is over: all it says, in order.
    std::vector<std::string> EndOfEvent(const MatchState& state, const KeyNames& keys);

private:
    struct PhaseMoment {
        MatchPhase phase;
        std::uint8_t player;
        bool active;
        Awaited awaited;
        friend bool operator==(const PhaseMoment&, const PhaseMoment&) = default;
    };

    std::vector<std::string> said_;
    std::optional<PhaseMoment> phaseHeard_;
    // The message in view when the last event ended, if one was.
    std::optional<std::string> messageHeard_;
};
