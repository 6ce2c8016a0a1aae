#include "salvo.h"

CellGrid ShotResultsOf(const Board& target)
{
    CellGrid view{};
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) {
            const std::uint8_t cell = target.grid[x][y];
            if (cell == CellHit || cell == CellMiss)
                view[x][y] = cell;
        }
    return view;
}

void ApplySalvo(const CellGrid& view, Board& target)
{
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (view[x][y] == CellMark)
                target.grid[x][y] = target.grid[x][y] == CellDeck ? CellHit : CellMiss;
}

SalvoOutcome OutcomeOf(const CellGrid& view, const Board& target)
{
    SalvoOutcome outcome;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (view[x][y] == CellMark)
                ++(target.grid[x][y] == CellDeck ? outcome.hits : outcome.misses);
    return outcome;
}
