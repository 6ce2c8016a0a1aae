/*
 * Takes a salvo from marks to a board: MarkedCells lists the shots, ResultsOf judges them against
 * the fleet, and ApplySalvo writes them down. ResultsOf must read the fleet before ApplySalvo
 * changes it, since a deck already turned into a hit would count as a miss.
 */
#include "salvo.h"

CellGrid ShotResultsOf(const Board& target)
{
    CellGrid view{};
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) {
            const std::uint8_t cell = target.grid[x][y];
            // Intact decks are left at zero, so the view can't give them away.
            if (cell == CellHit || cell == CellMiss)
                view[x][y] = cell;
        }
    return view;
}

std::vector<Cell> MarkedCells(const CellGrid& view)
{
    std::vector<Cell> cells;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (view[x][y] == CellMark)
                cells.push_back({x, y});
    return cells;
}

std::vector<Cell> CellsInReadingOrder(const CellGrid& view, std::uint8_t what)
{
    std::vector<Cell> cells;
    // Rows run outermost: {5, 0} comes before {0, 1}, the reverse of MarkedCells.
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x)
            if (view[x][y] == what)
                cells.push_back({x, y});
    return cells;
}

SalvoResults ResultsOf(const std::vector<Cell>& cells, const Board& fleet)
{
    SalvoResults results;
    results.reserve(cells.size());
    // The bounds test guards the index; a cell outside still yields a miss, keeping one result per
    // cell.
    for (const Cell& cell : cells)
        results.push_back({cell, InsideGrid(cell.x, cell.y) && fleet.grid[cell.x][cell.y] == CellDeck});
    return results;
}

void ApplySalvo(const SalvoResults& results, Board& target)
{
    for (const ShotResult& shot : results)
        if (InsideGrid(shot.cell.x, shot.cell.y))
            target.grid[shot.cell.x][shot.cell.y] = shot.hit ? CellHit : CellMiss;
}

SalvoOutcome OutcomeOf(const SalvoResults& results)
{
    SalvoOutcome outcome;
    for (const ShotResult& shot : results)
        ++(shot.hit ? outcome.hits : outcome.misses);
    return outcome;
}

int HitsOn(const Board& board)
{
    int hits = 0;
    for (const auto& column : board.grid)
        for (std::uint8_t cell : column)
            hits += cell == CellHit;
    return hits;
}
