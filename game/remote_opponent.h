// The second side of a network match as the match flow sees it: what our
// side tells the opponent (our fleet is placed, a salvo, the turn handed on,
// we leave), and the results of a salvo as they come back. Whoever carries it
// over the network implements it; the game never knows how.
#pragma once

#include <vector>

#include "fleet.h"

struct ShotResult {
    Cell cell;
    bool hit = false;
    friend bool operator==(const ShotResult&, const ShotResult&) = default;
};
using SalvoResults = std::vector<ShotResult>;

class RemoteOpponent {
public:
    virtual ~RemoteOpponent() = default;

    // Each is called once at its moment of the match, never out of turn; the
    // answers come back through the game's handlers, never from within these.
    virtual void FleetPlaced(const Board& board) = 0;
    virtual void Fire(const std::vector<Cell>& cells) = 0;
    virtual void PassTurn() = 0;
    // The player leaves; nothing more of this match reaches the game.
    virtual void Leave() = 0;
};
