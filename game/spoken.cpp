/*
 * Puts a match into Russian sentences for a screen reader and settles, at the end of an event,
 * which of them are heard. Small builders name a cell, then a run of cells, and larger ones join
 * these into a ship, a fleet, the sea or a salvo. PhaseLine gives the words for the moment, which
 * the standing, the board's description and the announcement wrap or replace. These functions work
 * from the state handed in and keep nothing between calls. Speech does remember: Say queues
 * sentences, and EndOfEvent drains the queue and compares the message and phase with those of the
 * last event, so it belongs after the event's changes to the state are done.
 */
#include "spoken.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "texts.h"

namespace {

// Indexed by a cell's x. The letters are strings, not chars, because each takes two bytes in
// UTF-8. A list shorter than GridSize would still compile and leave null pointers at its end.
constexpr std::array<const char*, GridSize> ColumnLetters{"А", "Б", "В", "Г", "Д", "Е", "Ж", "З", "И", "К",
                                                         "Л", "М", "Н", "О", "П", "Р", "С", "Т", "У", "Ф"};

std::string DeckCount(int decks)
{
    // Russian changes the noun with the number: "палубы" after two to four, "палуб" from five on.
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
    // Other counts are said in digits: 7 gives "7 палуб".
    default:
        return std::to_string(decks) + " палуб";
    }
}

// A straight run of decks by its ends, a single deck by itself.
std::string RunInWords(const std::vector<Cell>& run)
{
    // The run must hold at least one cell, since front() and back() of an empty vector are
    // undefined.
    if (run.size() == 1)
        return CoordinatesOf(run.front());
    return CoordinatesOf(run.front()) + "–" + CoordinatesOf(run.back());
}

// The decks split into straight runs along the rows, or along the columns,
// whichever gives fewer runs: a T's bar and its odd deck, or two offset rows.
std::vector<std::vector<Cell>> RunsOf(const std::vector<Cell>& decks)
{
    const auto split = [&decks](bool byRow) {
        // A copy, because the same decks are sorted twice, once in each direction.
        std::vector<Cell> sorted = decks;
        std::sort(sorted.begin(), sorted.end(), [byRow](const Cell& a, const Cell& b) {
            return byRow ? InReadingOrder(a, b) : (a.x != b.x ? a.x < b.x : a.y < b.y);
        });
        std::vector<std::vector<Cell>> runs;
        for (const Cell& deck : sorted) {
            // After the sort, a deck can only extend the run begun last. It does so when it is the
            // very next cell on the same line; a gap or a new line starts another run.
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
    // Equal counts go to the rows. For a T of Б4, В4, Г4 and В3 the rows give two runs, В3 and
    // Б4–Г4, while the columns give three, Б4, В3–В4 and Г4, so the rows are taken.
    std::vector<std::vector<Cell>> runs = columns.size() < rows.size() ? columns : rows;
    // Longest first, and equal lengths by their first cell. ShipInWords counts on this order when
    // it looks for the odd deck of a T in the second run.
    std::sort(runs.begin(), runs.end(),
              [](const auto& a, const auto& b) { return a.size() != b.size() ? a.size() > b.size() : InReadingOrder(a[0], b[0]); });
    return runs;
}

// True when each deck lies exactly (dx, dy) from the one before it, so the answer depends on the
// order of the list. In reading order a ship is met from the top down, which is why the diagonals
// are tried as (1, 1) and (-1, 1) and not upwards. A list of one cell or none passes for any step.
bool AllAlong(const std::vector<Cell>& decks, int dx, int dy)
{
    for (std::size_t k = 1; k < decks.size(); ++k)
        if (decks[k].x - decks[k - 1].x != dx || decks[k].y - decks[k - 1].y != dy)
            return false;
    return true;
}

// Cells by their places, in the order given: "Б3, В3".
std::string PlacesOf(const std::vector<Cell>& cells)
{
    std::string places;
    for (const Cell& cell : cells)
        places += (places.empty() ? "" : ", ") + CoordinatesOf(cell);
    return places;
}

// A count, and then the cells by their places where there are any: "Попаданий 2: Е6, З6".
std::string CountedPlaces(const std::string& what, const std::vector<Cell>& cells)
{
    const std::string count = what + " " + std::to_string(cells.size());
    return cells.empty() ? count : count + ": " + PlacesOf(cells);
}

// The opponent aims, or its salvo's results stand.
bool OpponentsTurn(const MatchState& state)
{
    // Without a local player the answer is false, and the callers then name the shooter by number.
    return state.localPlayer != 0 && state.currentPlayer == state.Them();
}

// The keys, as each phase offers them.
std::string NewMatchKeys(const KeyNames& keys)
{
    return "Новая партия: кнопка «Один игрок» или «Два игрока», клавиша " + keys.onePlayer + " или " +
           keys.twoPlayers;
}

// The first letter made a capital, for the head of a sentence: Latin and
// Russian letters, as key names have them; UTF-8 throughout.
std::string CapitalisedFirst(std::string text)
{
    if (text.empty())
        return text;
    const auto first = static_cast<unsigned char>(text[0]);
    if (first >= 'a' && first <= 'z') {
        text[0] = static_cast<char>(first - 'a' + 'A');
        return text;
    }
    // 0xD0 and 0xD1 are the UTF-8 lead bytes of the Russian letters. Text that starts with
    // anything else, such as a digit or an arrow sign, goes back unchanged.
    if (text.size() < 2 || (first != 0xD0 && first != 0xD1))
        return text;
    // а to я are U+0430 to U+044F, their capitals 32 code points below; ё is U+0451, Ё U+0401.
    const unsigned codePoint = ((first & 0x1Fu) << 6) | (static_cast<unsigned char>(text[1]) & 0x3Fu);
    unsigned capital = codePoint;
    if (codePoint >= 0x430 && codePoint <= 0x44F)
        capital = codePoint - 0x20;
    else if (codePoint == 0x451)
        capital = 0x401;
    // Both bytes are written anew, since the capital may have another lead byte: "с" is U+0441,
    // bytes D1 81, and "С" is U+0421, bytes D0 A1. The length stays two bytes, so the rest of the
    // text does not move.
    text[0] = static_cast<char>(0xC0 | (capital >> 6));
    text[1] = static_cast<char>(0x80 | (capital & 0x3F));
    return text;
}

// The keys that say our fleet and go from ship to ship.
std::string FleetKeys(const KeyNames& keys)
{
    return keys.fleet + " - флот, " + keys.nextShip + " и " + keys.previousShip +
           " - к следующему и предыдущему кораблю";
}

// The keys that say the sea shot at and go from hit to hit.
std::string SeaKeys(const KeyNames& keys)
{
    return keys.sea + " - попадания и промахи, " + keys.nextHit + " и " + keys.previousHit +
           " - к следующему и предыдущему попаданию";
}

// Where the board only shows a sea shot at, or our fleet under fire; at the
// head of a sentence.
std::string ViewKeys(const MatchState& state, const KeyNames& keys)
{
    const std::string fleet = state.FleetShown() != 0 ? FleetKeys(keys) + ", " : std::string();
    return CapitalisedFirst(keys.arrows) + " - курсор по полю, " + fleet + SeaKeys(keys);
}

// How a phase's "Закончить" is pressed.
std::string FinishKeys(const KeyNames& keys)
{
    return "кнопка «Закончить» или " + keys.enter;
}

} // namespace

std::string CoordinatesOf(Cell cell)
{
    // This must come before the lookup: a negative x cast to size_t would index far past the
    // letters. Callers can take the empty result as the sign of a cell off the grid.
    if (!InsideGrid(cell.x, cell.y))
        return {};
    return ColumnLetters[static_cast<std::size_t>(cell.x)] + std::to_string(cell.y + 1);
}

std::string CellInWords(const MatchState& state, const InputState& input, Cell cell)
{
    const std::string name = CoordinatesOf(cell);
    // Leaving here for an empty name also keeps a cell off the grid from indexing the view below.
    if (name.empty() || !state.CursorWorks())
        return name;
    const std::uint8_t code = state.view[cell.x][cell.y];
    std::string what;
    if (state.phase == MatchPhase::Placing) {
        const HeldShip& held = input.held;
        // held.ship counts only while held.active is set, so that is tested first. The board is
        // the one of the player who is placing.
        const bool ofHeldShip = held.active && ShipAt(cell.x, cell.y, state.boards[state.currentPlayer]) == held.ship;
        what = code == CellWater ? "вода" : ofHeldShip ? "палуба взятого корабля" : "палуба";
    } else {
        switch (code) {
        case CellWater:
            what = "вода";
            break;
        case CellMark:
            what = "отмечено";
            break;
        case CellHit:
            what = "попадание";
            break;
        case CellMiss:
            what = "промах";
            break;
        case CellDeck:
            what = "палуба";
            break;
        // A code with no word of its own leaves `what` empty, and the cell is said by its
        // coordinates alone.
        default:
            break;
        }
    }
    return what.empty() ? name : name + ", " + what;
}

std::string ShipInWords(const Board& board, std::uint8_t ship)
{
    const std::vector<Cell> decks = DecksInReadingOrder(board, ship);
    const std::string size = DeckCount(static_cast<int>(decks.size()));
    // The straight shapes are tried first, as they can be told by their two ends. The ship must
    // have a deck on the board: an empty list would pass this test and reach RunInWords.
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
    // Runs come longest first, so a single deck in second place marks the T. Two rows such as
    // Б3–Г3 and В4–Д4 have three decks each and are called "двумя рядами".
    const bool t = runs.size() == 2 && runs[1].size() == 1;
    return size + (t ? ", буквой Т: " : ", двумя рядами: ") + where;
}

std::string SaidOfShip(const std::string& what, const Board& board, std::uint8_t ship)
{
    return what + ". " + ShipInWords(board, ship);
}

std::string SaidShip(const MatchState& state, std::uint8_t ship)
{
    // FleetShown must not be 0 here, as 0 stands for no fleet in view. SaidFleet tests for it
    // before calling; other callers need to do the same.
    const Board& fleet = state.boards[state.FleetShown()];
    std::string said = CapitalisedFirst(ShipInWords(fleet, ship));
    if (state.phase == MatchPhase::Placing)
        return said;
    std::vector<Cell> hit;
    for (const Cell& deck : DecksInReadingOrder(fleet, ship))
        if (fleet.grid[deck.x][deck.y] == CellHit)
            hit.push_back(deck);
    return said + (hit.empty() ? ", без попаданий" : ", попадания: " + PlacesOf(hit));
}

std::string SaidFleet(const MatchState& state)
{
    if (state.FleetShown() == 0)
        return SaidNoFleetInView;
    std::string said = "Ваш флот";
    // Each ship becomes a sentence of its own after the full stop, which is why SaidShip begins
    // with a capital.
    for (std::uint8_t ship : ShipsInReadingOrder(state.boards[state.FleetShown()]))
        said += ". " + SaidShip(state, ship);
    return said;
}

std::string SaidSea(const MatchState& state)
{
    if (!state.SeaShown())
        return SaidNoShotsInView;
    // Reads as "Попаданий 2: Е6, З6. Промахов 5". With no hits the count stands alone, without the
    // colon.
    std::string said = CountedPlaces("Попаданий", CellsInReadingOrder(state.view, CellHit)) + ". Промахов " +
                       std::to_string(CellsInReadingOrder(state.view, CellMiss).size());
    if (const std::vector<Cell> marks = CellsInReadingOrder(state.view, CellMark); !marks.empty())
        said += ". " + CountedPlaces("Отмечено", marks);
    return said;
}

std::string ShooterOf(const MatchState& state)
{
    // The name used is the one in the genitive, to follow "Залп" or "Результаты залпа"; "игрока 2"
    // has the same form.
    if (OpponentsTurn(state) && !state.opponent.nameOfSalvo.empty())
        return state.opponent.nameOfSalvo;
    return "игрока " + std::to_string(state.currentPlayer);
}

std::string SaidSalvo(const std::string& shooter, const SalvoResults& results)
{
    const SalvoOutcome outcome = OutcomeOf(results);
    std::string said = SaidSalvoFell(shooter, outcome.hits, outcome.misses);
    std::vector<Cell> hits;
    for (const ShotResult& shot : results)
        if (shot.hit)
            hits.push_back(shot.cell);
    // The results are const and may stand in another order, so the hit cells are collected and
    // sorted apart from them.
    std::sort(hits.begin(), hits.end(), InReadingOrder);
    return hits.empty() ? said : said + ". Попадания: " + PlacesOf(hits);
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
        // The brackets matter: + binds tighter than ?:, so without them the shots left would be
        // added to the second wording alone.
        return (OpponentsTurn(state) && !state.opponent.name.empty()
                    ? "Стреляет " + state.opponent.name
                    : "Стреляет игрок " + std::to_string(state.currentPlayer)) +
               ". Осталось выстрелов: " + std::to_string(state.shotsLeft);
    case MatchPhase::Results:
        // In this phase an inactive match is a finished one, and currentPlayer is then its winner.
        if (!state.active)
            return VictoryMessage(state.currentPlayer);
        return "Результаты залпа " + ShooterOf(state);
    case MatchPhase::Waiting:
        switch (state.awaited) {
        case Awaited::Answer:
            return "Залп игрока " + std::to_string(state.localPlayer) + " отправлен. Ждём ответа соперника";
        case Awaited::Pass:
            return FleetAfterTheirSalvo + ". " + WaitingForPass;
        case Awaited::Verdict:
            return "Все корабли одной стороны потоплены. Ждём, пока соперник покажет свой флот";
        case Awaited::Fleet:
        case Awaited::Salvo:
        case Awaited::Nothing:
            break;
        }
        // Reached by the break above: for these waits the message itself says what is awaited.
        return state.message;
    }
    return {};
}

std::string SaidStanding(const MatchState& state)
{
    if (state.localPlayer == 0)
        return PhaseLine(state);
    // With two people at one screen, "ours" is the fleet of whoever's turn it is.
    const int us = state.opponent.sharesScreen ? std::max<int>(state.currentPlayer, 1) : state.localPlayer;
    const int ours = FleetDecks - HitsOn(state.boards[us]);
    // Players are numbered 1 and 2, so 3 - us is the other one. The max above keeps `us` from
    // being 0, which would make this index 3.
    const int theirs = FleetDecks - HitsOn(state.boards[3 - us]);
    return "Ваш флот: целых палуб " + std::to_string(ours) + " из " + std::to_string(FleetDecks) +
           ". Флот соперника: на плаву палуб " + std::to_string(theirs) + " из " + std::to_string(FleetDecks) + ". " +
           PhaseLine(state);
}

std::string BoardDescription(const MatchState& state, const KeyNames& keys)
{
    const std::string phase = PhaseLine(state);
    switch (state.phase) {
    case MatchPhase::Idle:
        return "Заставка. " + NewMatchKeys(keys);
    case MatchPhase::Message:
        return state.message + ". Дальше: " + keys.enter;
    case MatchPhase::Placing:
        return phase + ". " + HintPlacing + ". Клавиши: " + keys.arrows + " - курсор, " + keys.space +
               " - взять или поставить корабль, " + keys.turn + " - повернуть, " + keys.escape +
               " - вернуть корабль на место, " + FleetKeys(keys) + ", " + keys.standing +
               " - сводка. Готово: " + FinishKeys(keys);
    case MatchPhase::Aiming:
        // While the computer aims, the keys for marking and firing are left out and just those for
        // looking around are named.
        if (state.hand == Hand::Computer)
            return phase + ". " + ViewKeys(state, keys);
        return phase + ". " + HintAiming + ". Клавиши: " + keys.arrows + " - курсор, " + keys.space +
               " - пометить или снять отметку, " + keys.lastSalvo + " - последний залп, " + SeaKeys(keys) + ", " +
               keys.standing + " - сводка. Залп: " + FinishKeys(keys);
    case MatchPhase::Waiting:
        // The keys before the wait: what can be done now comes first.
        if (state.awaited == Awaited::Pass)
            return FleetAfterTheirSalvo + ". " + ViewKeys(state, keys) + ". " + WaitingForPass;
        return phase;
    case MatchPhase::Results:
        // Must stand before the plain test for a finished match, which would otherwise catch this
        // case and drop the key for another match.
        if (!state.active && state.anotherMatch != AnotherMatch::None)
            return state.message + ". Ещё партия с тем же соперником: клавиша " + keys.anotherMatch + ". " +
                   NewMatchKeys(keys);
        if (!state.active)
            return phase + ". " + NewMatchKeys(keys);
        return phase + ". " + ViewKeys(state, keys) + ". Дальше: " + FinishKeys(keys);
    }
    return {};
}

std::string PhaseAnnouncement(const MatchState& state, const KeyNames& keys)
{
    switch (state.phase) {
    case MatchPhase::Placing:
    case MatchPhase::Aiming:
        return PhaseLine(state);
    case MatchPhase::Results:
        // The victory's message is heard as it appears; then how to go on.
        return state.active ? std::string() : NewMatchKeys(keys);
    case MatchPhase::Waiting:
        // Waiting for a fleet or a salvo, a message says so.
        return state.awaited == Awaited::Fleet || state.awaited == Awaited::Salvo ? std::string() : PhaseLine(state);
    case MatchPhase::Idle:
    case MatchPhase::Message: // the message is heard as it appears
        break;
    }
    return {};
}

void Speech::Say(std::string sentence)
{
    // Empty sentences are dropped, so a caller may pass on a result that has nothing to say, and
    // Quiet() stays true.
    if (!sentence.empty())
        said_.push_back(std::move(sentence));
}

std::vector<std::string> Speech::EndOfEvent(const MatchState& state, const KeyNames& keys)
{
    // The exchange leaves the queue empty for the next event while this one's sentences are handed
    // out.
    std::vector<std::string> heard = std::exchange(said_, {});
    // A message is heard as it appears, and again as its words change in view.
    std::optional<std::string> message;
    if (state.messageShown)
        message = state.message;
    if (message && message != messageHeard_)
        heard.push_back(*message);
    // Stored even when no message is in view. A message that goes away and later returns with the
    // same words is therefore heard again.
    messageHeard_ = message;
    // Each phase as it begins: who is at what, with the shots left.
    const PhaseMoment now{state.phase, state.currentPlayer, state.active, state.awaited};
    // phaseHeard_ starts out empty, so the first event counts as a new phase. The shots left are
    // not part of PhaseMoment, so marking a shot does not bring the phase line again.
    if (phaseHeard_ != now) {
        // Remembered before the line is made, so a phase whose announcement is empty also counts
        // as dealt with.
        phaseHeard_ = now;
        if (std::string line = PhaseAnnouncement(state, keys); !line.empty())
            heard.push_back(std::move(line));
    }
    return heard;
}
