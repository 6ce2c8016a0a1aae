// Every intact deck of a board, in the order a salvo would mark them: where a
// test that knows the opponent's fleet aims.
#pragma once

#include <vector>

#include "fleet.h"

inline std::vector<Cell> DeckCells(const Board& board)
{
    std::vector<Cell> decks;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (board.grid[x][y] == CellDeck)
                decks.push_back({x, y});
    return decks;
}
