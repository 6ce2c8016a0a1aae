#include "spoken.h"

#include <algorithm>
#include <array>
#include <vector>

#include "texts.h"

namespace {

constexpr std::array<const char*, GridSize> ColumnLetters{"А", "Б", "В", "Г", "Д", "Е", "Ж", "З", "И", "К",
                                                         "Л", "М", "Н", "О", "П", "Р", "С", "Т", "У", "Ф"};

bool InReadingOrder(const Cell& a, const Cell& b)
{
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

std::string DeckCount(int decks)
{
    switch (decks) {
    case 2:
        return "две палубы";
    case 3:
        return "три палубы";
    case 4:
        return "четыре палубы";
    case 5:
        return "пять палуб";
    case 6:
        return "шесть палуб";
    default:
        return std::to_string(decks) + " палуб";
    }
}

std::vector<Cell> DecksOf(const Board& board, std::uint8_t ship)
{
    const ShipShape& shape = ShapeOf(board, ship);
    const ShipPlace& place = board.ships[ship];
    std::vector<Cell> decks;
    for (int k = 0; k < shape.deckCount; ++k)
        decks.push_back({place.x + shape.dx[k], place.y + shape.dy[k]});
    std::sort(decks.begin(), decks.end(), InReadingOrder);
    return decks;
}

// A straight run of decks by its ends, a single deck by itself.
std::string RunInWords(const std::vector<Cell>& run)
{
    if (run.size() == 1)
        return CoordinatesOf(run.front());
    return CoordinatesOf(run.front()) + "–" + CoordinatesOf(run.back());
}

// The decks split into straight runs along the rows, or along the columns,
// whichever gives fewer runs: a T's bar and its odd deck, or two offset rows.
std::vector<std::vector<Cell>> RunsOf(const std::vector<Cell>& decks)
{
    const auto split = [&decks](bool byRow) {
        std::vector<Cell> sorted = decks;
        std::sort(sorted.begin(), sorted.end(), [byRow](const Cell& a, const Cell& b) {
            return byRow ? InReadingOrder(a, b) : (a.x != b.x ? a.x < b.x : a.y < b.y);
        });
        std::vector<std::vector<Cell>> runs;
        for (const Cell& deck : sorted) {
            const bool continues = !runs.empty() && (byRow ? runs.back().back().y == deck.y &&
                                                                 runs.back().back().x + 1 == deck.x
                                                           : runs.back().back().x == deck.x &&
                                                                 runs.back().back().y + 1 == deck.y);
            if (continues)
                runs.back().push_back(deck);
            else
                runs.push_back({deck});
        }
        return runs;
    };
    std::vector<std::vector<Cell>> rows = split(true);
    std::vector<std::vector<Cell>> columns = split(false);
    std::vector<std::vector<Cell>> runs = columns.size() < rows.size() ? columns : rows;
    std::sort(runs.begin(), runs.end(),
              [](const auto& a, const auto& b) { return a.size() != b.size() ? a.size() > b.size() : InReadingOrder(a[0], b[0]); });
    return runs;
}

bool AllAlong(const std::vector<Cell>& decks, int dx, int dy)
{
    for (std::size_t k = 1; k < decks.size(); ++k)
        if (decks[k].x - decks[k - 1].x != dx || decks[k].y - decks[k - 1].y != dy)
            return false;
    return true;
}

std::string Shooter(const MatchState& state)
{
    return ShooterOf(state.currentPlayer, state.ComputersTurn());
}

} // namespace

std::string CoordinatesOf(Cell cell)
{
    if (!InsideGrid(cell.x, cell.y))
        return {};
    return ColumnLetters[static_cast<std::size_t>(cell.x)] + std::to_string(cell.y + 1);
}

std::string ShipInWords(const Board& board, std::uint8_t ship)
{
    const std::vector<Cell> decks = DecksOf(board, ship);
    const std::string size = DeckCount(static_cast<int>(decks.size()));
    if (AllAlong(decks, 1, 0))
        return size + ", " + RunInWords(decks) + ", по горизонтали";
    if (AllAlong(decks, 0, 1))
        return size + ", " + RunInWords(decks) + ", по вертикали";
    if (AllAlong(decks, 1, 1) || AllAlong(decks, -1, 1))
        return size + ", " + RunInWords(decks) + ", по диагонали";
    const std::vector<std::vector<Cell>> runs = RunsOf(decks);
    std::string where;
    for (const std::vector<Cell>& run : runs)
        where += (where.empty() ? "" : " и ") + RunInWords(run);
    const bool t = runs.size() == 2 && runs[1].size() == 1;
    return size + (t ? ", буквой Т: " : ", двумя рядами: ") + where;
}

std::string SaidOfShip(const std::string& what, const Board& board, std::uint8_t ship)
{
    return what + ". " + ShipInWords(board, ship);
}

std::string SaidSalvo(const std::string& shooter, const SalvoResults& results)
{
    const SalvoOutcome outcome = OutcomeOf(results);
    std::string said = SaidSalvoFell(shooter, outcome.hits, outcome.misses);
    std::vector<Cell> hits;
    for (const ShotResult& shot : results)
        if (shot.hit)
            hits.push_back(shot.cell);
    std::sort(hits.begin(), hits.end(), InReadingOrder);
    for (std::size_t k = 0; k < hits.size(); ++k)
        said += (k == 0 ? ". Попадания: " : ", ") + CoordinatesOf(hits[k]);
    return said;
}

std::string PhaseLine(const MatchState& state)
{
    switch (state.phase) {
    case MatchPhase::Idle:
        return "Партия не начата";
    case MatchPhase::Message:
        return state.message;
    case MatchPhase::Placing:
        return "Игрок " + std::to_string(state.currentPlayer) + " расставляет корабли";
    case MatchPhase::Aiming:
        return (state.ComputersTurn() ? std::string("Стреляет компьютер")
                                      : "Стреляет игрок " + std::to_string(state.currentPlayer)) +
               ". Осталось выстрелов: " + std::to_string(state.shotsLeft);
    case MatchPhase::Results:
        if (!state.active)
            return VictoryMessage(state.currentPlayer);
        return "Результаты залпа " + Shooter(state);
    case MatchPhase::Waiting:
        switch (state.awaited) {
        case Awaited::Answer:
            return "Залп игрока " + std::to_string(state.localPlayer) + " отправлен. Ждём ответа соперника";
        case Awaited::Pass:
            return "Ваш флот после залпа соперника. Ждём, пока соперник передаст ход";
        case Awaited::Verdict:
            return "Все корабли одной стороны потоплены. Ждём, пока соперник покажет свой флот";
        case Awaited::Fleet:
        case Awaited::Salvo:
        case Awaited::Nothing:
            break;
        }
        return state.message;
    }
    return {};
}

std::string SaidStanding(const MatchState& state)
{
    if (state.localPlayer == 0)
        return PhaseLine(state);
    // At one screen with two people, "ours" is the fleet of whoever's turn it is.
    const int us = state.vsComputer || state.overNetwork ? state.localPlayer : std::max<int>(state.currentPlayer, 1);
    const int ours = FleetDecks - HitsOn(state.boards[us]);
    const int theirs = FleetDecks - HitsOn(state.boards[3 - us]);
    return "Ваш флот: целых палуб " + std::to_string(ours) + " из " + std::to_string(FleetDecks) +
           ". Флот соперника: на плаву палуб " + std::to_string(theirs) + " из " + std::to_string(FleetDecks) + ". " +
           PhaseLine(state);
}
