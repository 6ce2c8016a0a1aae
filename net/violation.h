// The ways an opponent can break the rules of a network match, each named to
// the player by one line under "Соперник нарушил правила:".
#pragma once

#include <cstdint>

enum class Violation : std::uint8_t {
    BadMessage,       // not a message of this protocol, or a frame cut short or too long
    OutOfTurn,        // a message the match does not expect now
    Replayed,         // a message that was already taken, sent again
    FalseAnswer,      // an opened cell that does not fit the commitment
    WrongCellsOpened, // an answer that opens other cells than were shot
    SalvoTooBig,      // more shots than the shooter's intact decks
    RepeatedShot,     // a cell shot twice in a salvo, or shot before
    WrongDeckCount,   // the answers show more or fewer decks than a fleet has
    RevealMismatch,   // the revealed fleet is not the committed one
    WrongShipCount,   // not six ships
    ShipOffBoard,     // a ship reaching past the edge of the sea
    ShipsTouch,       // two ships touching, at a side or a corner
    WrongShape,       // a committed ship of no shape of the fleet
    RefusedReveal,    // the fleet not shown at the end or on leaving
    CoinNotOpened,    // the coin committed to and never opened
    CoinMismatch,     // a coin opened to other bytes than it was committed to
    FalseVictory,     // the fleet shown as at the end while the match is not decided
};

// The violations are numbered from 0 to this, less one.
inline constexpr int ViolationCount = int(Violation::FalseVictory) + 1;
