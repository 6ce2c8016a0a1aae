#include "fleet_check.h"

#include <algorithm>

#include "commitment.h"

namespace {

bool FitsOnSea(const ShipPlace& place, const ShipShape& shape)
{
    for (int k = 0; k < shape.deckCount; ++k)
        if (!InsideGrid(static_cast<long long>(place.x) + shape.dx[k], static_cast<long long>(place.y) + shape.dy[k]))
            return false;
    return true;
}

// The cells of one group of decks joined at sides or corners, shifted so that
// the smallest x and the smallest y are 0, in a fixed order.
std::vector<Cell> Normalised(std::vector<Cell> cells)
{
    std::int32_t minX = GridSize, minY = GridSize;
    for (const Cell& c : cells) {
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
    }
    for (Cell& c : cells)
        c = Cell{c.x - minX, c.y - minY};
    std::sort(cells.begin(), cells.end(), [](Cell a, Cell b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return cells;
}

std::vector<Cell> ShapeCells(const ShipShape& shape)
{
    std::vector<Cell> cells;
    for (int k = 0; k < shape.deckCount; ++k)
        cells.push_back(Cell{shape.dx[k], shape.dy[k]});
    return Normalised(cells);
}

// Which ship's shape, in any turn, the group has; 0 for none.
std::uint8_t ShipOfShape(const std::vector<Cell>& group)
{
    for (std::uint8_t s = 1; s <= ShipCount; ++s)
        for (const ShipShape& shape : ShipShapes[s])
            if (ShapeCells(shape) == group)
                return s;
    return 0;
}

std::vector<std::vector<Cell>> DeckGroups(const CellGrid& decks)
{
    std::vector<std::vector<Cell>> groups;
    CellGrid seen{};
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) {
            if (decks[x][y] == CellWater || seen[x][y])
                continue;
            std::vector<Cell> group;
            std::vector<Cell> todo{Cell{x, y}};
            seen[x][y] = 1;
            while (!todo.empty()) {
                const Cell c = todo.back();
                todo.pop_back();
                group.push_back(c);
                for (int nx = c.x - 1; nx <= c.x + 1; ++nx)
                    for (int ny = c.y - 1; ny <= c.y + 1; ++ny)
                        if (InsideGrid(nx, ny) && decks[nx][ny] != CellWater && !seen[nx][ny]) {
                            seen[nx][ny] = 1;
                            todo.push_back(Cell{nx, ny});
                        }
            }
            groups.push_back(std::move(group));
        }
    return groups;
}

} // namespace

std::optional<Violation> StampFleet(const std::vector<ShipPlace>& ships, Board& board)
{
    board = Board{};
    if (ships.size() != ShipCount)
        return Violation::WrongShipCount;
    for (std::uint8_t s = 1; s <= ShipCount; ++s) {
        const ShipPlace& place = ships[s - 1];
        board.ships[s] = place;
        if (!FitsOnSea(place, ShapeOf(board, s)))
            return Violation::ShipOffBoard;
        if (!CanPlaceShip(board, s, place.x, place.y))
            return Violation::ShipsTouch;
        StampShip(board, s);
    }
    return std::nullopt;
}

bool IsLegalFleetGrid(const CellGrid& decks)
{
    const auto groups = DeckGroups(decks);
    if (groups.size() != ShipCount)
        return false;
    bool used[ShipCount + 1] = {};
    for (const auto& group : groups) {
        const std::uint8_t s = ShipOfShape(Normalised(group));
        if (s == 0 || used[s])
            return false;
        used[s] = true;
    }
    return true;
}

std::optional<Violation> CheckReveal(const std::vector<Digest>& commitment, const RevealMessage& reveal)
{
    Board board;
    if (auto broken = StampFleet(reveal.ships, board))
        return broken;
    const std::optional<CellGrid> committed = OpenBoard(commitment, reveal.salts);
    if (!committed)
        return Violation::RevealMismatch;
    if (*committed == board.grid) // a stamped board holds decks and water only
        return std::nullopt;
    // The placements are legal but are not what was committed: name what was.
    if (IsLegalFleetGrid(*committed))
        return Violation::RevealMismatch;
    return DeckGroups(*committed).size() == ShipCount ? Violation::WrongShape : Violation::WrongShipCount;
}
