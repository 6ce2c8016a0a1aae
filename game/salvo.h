// A salvo between two views of a board: the shooter sees the target's hits
// and misses and never its intact decks, marks cells on that view, and the
// marked cells come back as results, a hit or a miss each, which the one
// salvo application writes onto the target.
#pragma once

#include <vector>

#include "fleet.h"

struct ShotResult {
    Cell cell;
    bool hit = false;
    friend bool operator==(const ShotResult&, const ShotResult&) = default;
};
using SalvoResults = std::vector<ShotResult>;

// The target as its shooter sees it: hits and misses, water everywhere else.
CellGrid ShotResultsOf(const Board& target);

// The cells marked on a shooter's view, column by column.
std::vector<Cell> MarkedCells(const CellGrid& view);

// The cells of a view that show `what` (a hit, a miss, a mark), in reading order.
std::vector<Cell> CellsInReadingOrder(const CellGrid& view, std::uint8_t what);

// What each cell strikes on a fleet: a deck is a hit, anything else a miss.
SalvoResults ResultsOf(const std::vector<Cell>& cells, const Board& fleet);

// Writes each result onto `target`: a hit or a miss on its cell. The target
// is a fleet, or a sea known only by the results it has had. Cells outside
// the grid are passed over.
void ApplySalvo(const SalvoResults& results, Board& target);

struct SalvoOutcome {
    int hits = 0;
    int misses = 0;
};

SalvoOutcome OutcomeOf(const SalvoResults& results);

// The hits a board has taken: a fleet is sunk at FleetDecks, whether its
// decks are known or only its hits.
int HitsOn(const Board& board);
