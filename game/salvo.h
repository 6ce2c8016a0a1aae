// A salvo between two views of a board: the shooter sees the target's hits
// and misses and never its intact decks, marks cells on that view, and the
// marks turn into hits and misses on the target.
#pragma once

#include "fleet.h"

// The target as its shooter sees it: hits and misses, water everywhere else.
CellGrid ShotResultsOf(const Board& target);

// Every marked cell of `view` strikes the same cell of `target`: a deck
// becomes a hit, anything else a miss.
void ApplySalvo(const CellGrid& view, Board& target);

struct SalvoOutcome {
    int hits = 0;
    int misses = 0;
};

// What the marks of `view` will strike on `target`, before they are applied.
SalvoOutcome OutcomeOf(const CellGrid& view, const Board& target);
