// What a player does to a match, whoever passes it on: the mouse over the
// board, the keyboard, the side buttons. Every front end turns its input
// into these and hands them to Game::Perform, the one way in; what an action
// means in each phase is the game's to decide, not the front end's.
#pragma once

#include <cstdint>

#include "fleet.h"

enum class ActionKind : std::uint8_t {
    // The match as a whole: the side buttons and the message.
    StartOnePlayer,  // "Один игрок"
    StartTwoPlayers, // "Два игрока"
    Exit,            // "Выход"
    Finish,          // "Закончить": placing done, salvo fired, results seen
    EndMessage,      // the message between two phases, ended before its time
    // The keys that move a match on: Enter and Esc.
    Next, // ends the message that stands, else "Закончить" where it shows
    Back, // puts back the ship the cursor carries, else "Выход"
    // A press of the pointer on a cell: the left or middle button, which
    // takes hold of a ship while placing, and the right one, which turns it;
    // while aiming, each marks.
    PointerPress,
    PointerTurn,
    // A cell of the board, while a fleet is placed.
    PickUp,   // the pointer takes hold of the ship on the cell
    MoveHeld, // the ship the pointer holds follows it to the cell
    PutDown,  // the pointer lets go of the ship it holds; needs no cell
    Turn,     // turn the ship on the cell to its next orientation
    LetGo,    // a box or dialog takes the input: whatever is held is let go
    // A cell of the board, while a salvo is marked.
    Mark, // mark the cell, or take its mark back
    // The keyboard's cursor on the board. While it is hidden, the first of
    // these only shows it.
    CursorStep, // one cell in the direction the cell gives (each of x, y in -1 … 1); a ship held goes along
    CursorPress, // what a left press on the cursor's cell does, or puts down the ship held
    CursorTurn,  // what a right press on the cursor's cell does
    PutBack,     // the ship the cursor holds goes back to where it was taken hold of
    // After a won match: another with the same opponent, where it can be had.
    AnotherMatch,
    // The grid keys a screen reader's user knows: to the row's or the
    // column's end, or both. Each of x, y of the cell is -1 for the first
    // cell, 1 for the last, 0 to stay; a ship held goes as far as it fits.
    CursorJump,
    // What a screen reader's user asks to hear again: the last salvo, and
    // where the match stands.
    SayLastSalvo,
    SayStanding,
    // What a sighted player takes in at a glance, in words: our fleet where
    // the board shows it, ship by ship; the sea shot at, every hit in reading
    // order and the misses counted.
    SayFleet,
    SaySea,
    // The cursor to the next ship of the fleet in view (x of the cell 1), or
    // the previous one (-1), by its first deck in reading order; from a
    // hidden cursor, to the first or the last. A ship held goes nowhere.
    CursorToShip,
    // The same from hit to hit on the sea shot at.
    CursorToHit,
};

struct Action {
    ActionKind kind;
    Cell cell{-1, -1}; // (-1, -1) is no cell: the actions that need one then do nothing;
                       // a CursorStep's direction

    friend constexpr bool operator==(const Action&, const Action&) = default;
};
