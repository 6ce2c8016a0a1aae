// What a player's input holds beside the match: the ship taken hold of and
// the keyboard's cursor. Not part of the match, but kept in the core so that
// every front end shares it and tests reach it headless.
#pragma once

#include <cstdint>

#include "fleet.h"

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
    friend bool operator==(const HeldShip&, const HeldShip&) = default;
};

// The keyboard's cursor: hidden until the first key on the board, and again
// after a press of the mouse there; it stays where it was left.
struct BoardCursor {
    bool shown = false;
    Cell at;
    friend bool operator==(const BoardCursor&, const BoardCursor&) = default;
};

struct InputState {
    HeldShip held;
    BoardCursor cursor;
    friend bool operator==(const InputState&, const InputState&) = default;
};
