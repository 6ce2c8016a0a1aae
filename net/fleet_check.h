// The checks of a revealed fleet: the six placements stamped by the game's own
// rules must be a legal fleet and give exactly the committed cells; when they
// do not, the committed cells themselves tell what kind of cheat it was.
#pragma once

#include <optional>
#include <vector>

#include "fleet.h"
#include "violation.h"
#include "wire.h"

// Stamps the placements onto `board` (cleared first), ship by ship, as the game
// places them; the first rule they break, if any. Orientations are 0 … 3, as
// the decoder and the game give them.
std::optional<Violation> StampFleet(const std::vector<ShipPlace>& ships, Board& board);

// Whether a grid of decks holds exactly the six ships, each of its own shape
// in one of its four turns, none touching another.
bool IsLegalFleetGrid(const CellGrid& decks);

// The reveal against the commitment: the first rule it breaks, if any.
std::optional<Violation> CheckReveal(const std::vector<Digest>& commitment, const RevealMessage& reveal);
