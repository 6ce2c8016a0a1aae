// What tests set up by hand in a game, which the game keeps to itself: the
// game names this as its friend, and nothing public exists for tests alone.
#pragma once

#include "game.h"

struct GameTestAccess {
    // The match as it stands, to put a position together directly.
    static MatchState& State(Game& game) { return game.state_; }
};
