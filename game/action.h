// What a player does to a match, whoever passes it on: the mouse over the
// board and the side buttons today, a keyboard's cursor or a peer across the
// network as well. Every front end turns its input into these and hands them
// to Game::Perform, the one way in.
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
    // A cell of the board, while a fleet is placed.
    PickUp,   // take hold of the ship on the cell
    MoveHeld, // the ship held follows its holder to the cell
    PutDown,  // let go of the ship held; needs no cell
    Turn,     // turn the ship on the cell to its next orientation
    // A cell of the board, while a salvo is marked.
    Mark, // mark the cell, or take its mark back
};

struct Action {
    ActionKind kind;
    Cell cell{-1, -1}; // (-1, -1) is no cell: the actions that need one then do nothing

    friend constexpr bool operator==(const Action&, const Action&) = default;
};
