// What a screen reader hears of each event, word for word and in order,
// decided by the game itself: a table of positions and one input each (a
// key's action, time, or a move of the opponent) against the sentences that
// input makes the game say. Phases are announced as they begin, and only as
// the event ends; messages as they appear; refusals and salvos as they happen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "match_fixture.h"
#include "peer_stand_in.h"
#include "salvo.h"
#include "spoken.h"

namespace {

using Sentences = std::vector<std::string>;

const Cell ShipFive{7, 15}; // the fixed fleet's three-decker at (7..9, 15), along the rows
const Cell Water{0, 5};     // water in every fixed fleet

// Another match with a peer, as a decided network match offers it.
struct RematchStandIn final : Rematch {
    void Ask() override {}
};

struct HeardRig : MatchRig {
    PeerStandIn peer;
    RematchStandIn rematch;

    void Act(ActionKind kind, Cell cell = {-1, -1}) { game.Perform({kind, cell}); }

    // A match against the computer, player 1 aiming its first salvo; the
    // computer's fleet is the fixed one.
    void Aiming()
    {
        ToFirstSalvo();
        PlaceDefaultFleet(SetUpMatch().boards[2]);
    }

    // Across the network as player 2, both fleets placed: the opponent's turn.
    void OpponentsTurn()
    {
        game.StartMatchWith(peer, 2);
        WaitOutMessage();
        Act(ActionKind::Finish);
        game.Hear(move::Placed{});
        game.Hear(move::AimsAway{});
    }

    // Across the network as player 1: one salvo of 24 hits sinks the unseen
    // fleet, the opponent agrees, and another match may follow.
    void NetworkVictory()
    {
        game.StartMatchWith(peer, 1);
        WaitOutMessage();
        Act(ActionKind::Finish);
        game.Hear(move::Placed{});
        WaitOutMessage();
        SalvoResults hits;
        for (int i = 0; i < FleetDecks; ++i) {
            const Cell cell{i % GridSize, i / GridSize};
            Mark(cell.x, cell.y);
            hits.push_back({cell, true});
        }
        Act(ActionKind::Finish);
        game.Hear(move::Answered{hits});
        game.Hear(move::Decided{&rematch});
        ASSERT_TRUE(Match().Won());
    }

    // Player 1 has sunk the computer's fixed fleet.
    void Won()
    {
        Aiming();
        for (const Cell& deck : DeckCells(Match().boards[2]))
            Mark(deck.x, deck.y);
        Act(ActionKind::Finish);
    }

    // Our fixed fleet in view under the opponent's salvo: ship 5 hit, and a miss.
    void UnderFire()
    {
        OpponentsTurn();
        game.Hear(move::Fired{{{ShipFive, true}, {Water, false}}});
    }

    // Player 1 placing a fleet that chance laid out from a fixed seed: every
    // kind of ship, lying every way but the first.
    void PlacingASeededFleet()
    {
        StartAndPlace(1);
        Random random([] { return 4'242u; });
        random.ReseedFromClock();
        PlaceRandomFleet(SetUpMatch().boards[1], random);
        SetUpMatch().view = Match().boards[1].grid;
    }

    // Two salvos of ours at the computer's fleet, which chance laid out from
    // the rig's clock, each one deck and one water, the computer's between
    // them; then a mark of the third. `aimed` are the cells, in the order shot.
    std::vector<Cell> aimed;
    void TwoSalvosFired()
    {
        ToFirstSalvo();
        AnswerYes();
        const std::vector<Cell> decks = DeckCells(Match().boards[2]);
        const std::vector<Cell> water = CellsInReadingOrder(Match().boards[2].grid, CellWater);
        aimed = {decks.back(), water[0], decks.front(), water[1], water[2]};
        for (std::size_t salvo = 0; salvo < 2; ++salvo) {
            Mark(aimed[2 * salvo].x, aimed[2 * salvo].y);
            Mark(aimed[2 * salvo + 1].x, aimed[2 * salvo + 1].y);
            Act(ActionKind::Finish); // fired
            Act(ActionKind::Finish); // its results seen: the computer's turn
            ASSERT_TRUE(port.AdvanceUntil([this] { return Match().phase == MatchPhase::Results; }));
            Act(ActionKind::Finish); // its results seen: ours
            WaitOutMessage();
        }
        Mark(aimed[4].x, aimed[4].y);
    }
};

struct Row {
    const char* name;
    std::function<void(HeardRig&)> reach;
    std::function<void(HeardRig&)> input;
    Sentences heard;
    // Where the words follow from the position: made from it before the input.
    std::function<Sentences(const HeardRig&)> heardOf = {};
    // Where the cursor is after the input, for the keys that move it; made
    // from the position where it follows from it.
    std::function<std::optional<Cell>(const HeardRig&)> cursorAfter = {};
};

// The cursor at a cell fixed in advance.
std::function<std::optional<Cell>(const HeardRig&)> CursorAt(Cell cell)
{
    return [cell](const HeardRig&) { return cell; };
}

// The first of the two hits of TwoSalvosFired in reading order.
std::optional<Cell> FirstHit(const HeardRig& r)
{
    return InReadingOrder(r.aimed[0], r.aimed[2]) ? r.aimed[0] : r.aimed[2];
}

// The cursor where it was before the input: it stays.
std::optional<Cell> CursorStays(const HeardRig& r)
{
    return r.game.Input().cursor.at;
}

std::string Shots(int left)
{
    return "Осталось выстрелов: " + std::to_string(left);
}

const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows = {
        // Phases as they begin, messages as they appear.
        {"a match begun: its first message", [](HeardRig& r) { r.game.ShowStartPicture(); },
         [](HeardRig& r) { r.Act(ActionKind::StartOnePlayer); }, {"Игрок 1 расставьте корабли"}},
        {"the message ended by Enter: placing", [](HeardRig& r) { r.Act(ActionKind::StartOnePlayer); },
         [](HeardRig& r) { r.Act(ActionKind::Next); }, {"Игрок 1 расставляет корабли"}},
        {"the message ended by its time: the same", [](HeardRig& r) { r.Act(ActionKind::StartOnePlayer); },
         [](HeardRig& r) { r.port.Advance(MessageDelayMs); }, {"Игрок 1 расставляет корабли"}},
        {"the fleet placed against the computer: our turn's message", [](HeardRig& r) { r.StartAndPlace(1); },
         [](HeardRig& r) { r.Act(ActionKind::Next); }, {"Игрок 1 делайте ваш ход"}},
        {"the fleet placed at one screen: the other player's message", [](HeardRig& r) { r.StartAndPlace(2); },
         [](HeardRig& r) { r.Act(ActionKind::Finish); }, {"Игрок 2 расставьте корабли"}},
        {"aiming begins, with the shots", [](HeardRig& r) {
             r.StartAndPlace(1);
             r.Act(ActionKind::Finish);
         },
         [](HeardRig& r) { r.Act(ActionKind::EndMessage); }, {"Стреляет игрок 1. " + Shots(24)}},
        {"the computer aims", [](HeardRig& r) {
             r.ToFirstSalvo();
             r.AnswerYes();
             r.Act(ActionKind::Finish); // fire nothing
             r.Act(ActionKind::Finish); // results seen: the computer's turn message
         },
         [](HeardRig& r) { r.port.Advance(MessageDelayMs); }, {"Стреляет компьютер. " + Shots(24)}},

        // Nothing new: a key within a phase says only what it did.
        {"an arrow within placing says nothing of the phase", [](HeardRig& r) {
             r.StartAndPlace(1);
             r.CursorTo(Water);
         },
         [](HeardRig& r) { r.Act(ActionKind::CursorStep, {1, 0}); }, {}},
        {"a question asked says nothing", [](HeardRig& r) {
             r.Aiming();
             r.AnswerNo();
         },
         [](HeardRig& r) { r.Act(ActionKind::Finish); }, {}},

        // Refusals, in a few words.
        {"a ship taken where there is none", [](HeardRig& r) {
             r.StartAndPlace(1);
             r.CursorTo(Water);
         },
         [](HeardRig& r) { r.Act(ActionKind::CursorPress); }, {SaidNoShipHere}},
        {"the cursor at the edge", [](HeardRig& r) {
             r.StartAndPlace(1);
             r.CursorTo({0, 0});
         },
         [](HeardRig& r) { r.Act(ActionKind::CursorStep, {-1, 0}); }, {SaidEdge}},
        {"a cell shot at before", [](HeardRig& r) {
             r.Aiming();
             r.SetUpMatch().view[Water.x][Water.y] = CellMiss;
             r.CursorTo(Water);
         },
         [](HeardRig& r) { r.Act(ActionKind::CursorPress); }, {SaidShotHereAlready}},
        {"no salvo to hear again", [](HeardRig& r) { r.Aiming(); },
         [](HeardRig& r) { r.Act(ActionKind::SayLastSalvo); }, {SaidNoSalvoYet}},
        {"where nothing has begun", [](HeardRig& r) { r.game.ShowStartPicture(); },
         [](HeardRig& r) { r.Act(ActionKind::SayStanding); }, {"Партия не начата"}},

        // What a key did.
        {"a ship taken", [](HeardRig& r) {
             r.StartAndPlace(1);
             r.CursorTo(ShipFive);
         },
         [](HeardRig& r) { r.Act(ActionKind::CursorPress); },
         {SaidPickedUp + ". три палубы, З16–К16, по горизонтали"}},
        {"a cell marked", [](HeardRig& r) {
             r.Aiming();
             r.CursorTo(Water);
         },
         [](HeardRig& r) { r.Act(ActionKind::CursorPress); }, {SaidMarked(23)}},

        // Salvos, with the places they hit.
        {"our salvo's results", [](HeardRig& r) {
             r.Aiming();
             r.Mark(ShipFive.x, ShipFive.y);
             r.Mark(Water.x, Water.y);
             r.AnswerYes();
         },
         [](HeardRig& r) { r.Act(ActionKind::Finish); },
         {SaidSalvoFell("игрока 1", 1, 1) + ". Попадания: " + CoordinatesOf(ShipFive)}},
        {"the victory, then how to go on", [](HeardRig& r) {
             r.Aiming();
             for (const Cell& deck : DeckCells(r.Match().boards[2]))
                 r.Mark(deck.x, deck.y);
         },
         [](HeardRig& r) { r.Act(ActionKind::Finish); }, {},
         [](const HeardRig& r) {
             const std::vector<Cell> decks = DeckCells(r.Match().boards[2]);
             return Sentences{SaidSalvo("игрока 1", ResultsOf(decks, r.Match().boards[2])), "Игрок 1 победил",
                              NewMatchKeysSaid};
         }},

        // What a sighted player takes in at a glance, in words: our fleet
        // ship by ship, with a key from ship to ship; the sea shot at, every
        // hit in reading order, with a key from hit to hit. Nothing a sighted
        // player does not see: never the opponent's ships, their sizes, or a
        // ship sunk.
        {"the fleet in words, ships in reading order", [](HeardRig& r) { r.PlacingASeededFleet(); },
         [](HeardRig& r) { r.Act(ActionKind::SayFleet); },
         {"Ваш флот. Три палубы, П2–С2, по горизонтали. Четыре палубы, Р6–Н9, по диагонали. Шесть палуб, двумя "
          "рядами: З11–З13 и Ж12–Ж14. Пять палуб, Т11–Т15, по вертикали. Четыре палубы, буквой Т: И17–И19 и К18. "
          "Две палубы, А19–Б19, по горизонтали"}},
        {"from a hidden cursor to the first ship", [](HeardRig& r) { r.PlacingASeededFleet(); },
         [](HeardRig& r) { r.Act(ActionKind::CursorToShip, {1, 0}); }, {"Три палубы, П2–С2, по горизонтали"}, {},
         CursorAt({14, 1})},
        {"from a hidden cursor back to the last ship", [](HeardRig& r) { r.PlacingASeededFleet(); },
         [](HeardRig& r) { r.Act(ActionKind::CursorToShip, {-1, 0}); }, {"Две палубы, А19–Б19, по горизонтали"}, {},
         CursorAt({0, 18})},
        {"from a ship to the next, by its first deck", [](HeardRig& r) {
             r.PlacingASeededFleet();
             r.Act(ActionKind::CursorToShip, {1, 0});
         },
         [](HeardRig& r) { r.Act(ActionKind::CursorToShip, {1, 0}); }, {"Четыре палубы, Р6–Н9, по диагонали"}, {},
         CursorAt({15, 5})},
        {"no ship after the last", [](HeardRig& r) {
             r.PlacingASeededFleet();
             r.Act(ActionKind::CursorToShip, {-1, 0});
         },
         [](HeardRig& r) { r.Act(ActionKind::CursorToShip, {1, 0}); }, {SaidNoNextShip}, {}, CursorStays},
        {"a ship carried goes nowhere", [](HeardRig& r) {
             r.PlacingASeededFleet();
             r.Act(ActionKind::CursorToShip, {1, 0});
             r.Act(ActionKind::CursorPress);
         },
         [](HeardRig& r) { r.Act(ActionKind::CursorToShip, {1, 0}); }, {SaidPutShipDownFirst}, {}, CursorStays},
        {"no shots in view while placing", [](HeardRig& r) { r.PlacingASeededFleet(); },
         [](HeardRig& r) { r.Act(ActionKind::SaySea); }, {SaidNoShotsInView}},
        {"the sea before any shot", [](HeardRig& r) { r.Aiming(); },
         [](HeardRig& r) { r.Act(ActionKind::SaySea); }, {"Попаданий 0. Промахов 0"}},
        {"no hit to go to", [](HeardRig& r) { r.Aiming(); },
         [](HeardRig& r) { r.Act(ActionKind::CursorToHit, {1, 0}); }, {SaidNoHits}},
        {"while aiming, no fleet of ours in view, and never the opponent's",
         [](HeardRig& r) { r.TwoSalvosFired(); }, [](HeardRig& r) { r.Act(ActionKind::SayFleet); },
         {SaidNoFleetInView}},
        {"the sea after two salvos: its hits by place, the misses, the marks, nothing of a ship",
         [](HeardRig& r) { r.TwoSalvosFired(); }, [](HeardRig& r) { r.Act(ActionKind::SaySea); }, {},
         [](const HeardRig& r) {
             std::vector<Cell> hits{r.aimed[0], r.aimed[2]};
             std::sort(hits.begin(), hits.end(), InReadingOrder);
             return Sentences{"Попаданий 2: " + CoordinatesOf(hits[0]) + ", " + CoordinatesOf(hits[1]) +
                              ". Промахов 2. Отмечено 1: " + CoordinatesOf(r.aimed[4])};
         }},
        {"from a hidden cursor to the first hit, heard as its cell", [](HeardRig& r) { r.TwoSalvosFired(); },
         [](HeardRig& r) { r.Act(ActionKind::CursorToHit, {1, 0}); }, {}, {}, FirstHit},
        {"from the last hit, back to the one before", [](HeardRig& r) {
             r.TwoSalvosFired();
             r.Act(ActionKind::CursorToHit, {-1, 0});
         },
         [](HeardRig& r) { r.Act(ActionKind::CursorToHit, {-1, 0}); }, {}, {}, FirstHit},
        {"no hit before the first", [](HeardRig& r) {
             r.TwoSalvosFired();
             r.Act(ActionKind::CursorToHit, {1, 0});
         },
         [](HeardRig& r) { r.Act(ActionKind::CursorToHit, {-1, 0}); }, {SaidNoPreviousHit}, {}, CursorStays},
        {"our fleet under fire, each ship with its decks hit", [](HeardRig& r) { r.UnderFire(); },
         [](HeardRig& r) { r.Act(ActionKind::SayFleet); },
         {"Ваш флот. Пять палуб, Н3–С7, по диагонали, без попаданий. Шесть палуб, двумя рядами: Е6–З6 и Ж7–И7, без "
          "попаданий. Четыре палубы, В11–Е11, по горизонтали, без попаданий. Четыре палубы, буквой Т: Р14–Т14 и С13, "
          "без попаданий. Три палубы, З16–К16, по горизонтали, попадания: З16. Две палубы, В18–Г19, по диагонали, "
          "без попаданий"}},
        {"under fire, to the ship that was hit", [](HeardRig& r) {
             r.UnderFire();
             r.CursorTo({0, 14});
         },
         [](HeardRig& r) { r.Act(ActionKind::CursorToShip, {1, 0}); },
         {"Три палубы, З16–К16, по горизонтали, попадания: З16"}, {}, CursorAt(ShipFive)},
        {"under fire, the opponent's hits on our fleet", [](HeardRig& r) { r.UnderFire(); },
         [](HeardRig& r) { r.Act(ActionKind::SaySea); }, {"Попаданий 1: " + CoordinatesOf(ShipFive) + ". Промахов 1"}},
        {"under fire, to the hit", [](HeardRig& r) { r.UnderFire(); },
         [](HeardRig& r) { r.Act(ActionKind::CursorToHit, {1, 0}); }, {}, {}, CursorAt(ShipFive)},

        // A key that does nothing at the moment says where the player is and
        // what can be done.
        {"an arrow over a message", [](HeardRig& r) { r.Act(ActionKind::StartOnePlayer); },
         [](HeardRig& r) { r.Act(ActionKind::CursorStep, {1, 0}); }, {PlacingMessage(1) + ". Дальше: [Ввод]"}},
        {"Enter while the computer aims", [](HeardRig& r) { r.ToComputerTurn(); },
         [](HeardRig& r) { r.Act(ActionKind::Next); },
         {"Стреляет компьютер. " + Shots(24) +
          ". [стрелки] - курсор по полю, [эф 9] - попадания и промахи, [эф 10] и [Шифт эф 10] - к следующему и "
          "предыдущему попаданию"}},
        {"an arrow after the victory", [](HeardRig& r) { r.Won(); },
         [](HeardRig& r) { r.Act(ActionKind::CursorStep, {0, 1}); }, {VictoryMessage(1) + ". " + NewMatchKeysSaid}},
        {"Enter after the victory", [](HeardRig& r) { r.Won(); }, [](HeardRig& r) { r.Act(ActionKind::Next); },
         {VictoryMessage(1) + ". " + NewMatchKeysSaid}},

        // Across the network.
        {"the opponent aims elsewhere: its message", [](HeardRig& r) {
             r.game.StartMatchWith(r.peer, 2);
             r.WaitOutMessage();
             r.Act(ActionKind::Finish);
             r.game.Hear(move::Placed{});
         },
         [](HeardRig& r) { r.game.Hear(move::AimsAway{}); }, {OpponentsTurnMessage}},
        {"its salvo on our fleet, then what we wait for", [](HeardRig& r) { r.OpponentsTurn(); },
         [](HeardRig& r) { r.game.Hear(move::Fired{{{ShipFive, true}, {Water, false}}}); },
         {SaidSalvoFell("игрока 1", 1, 1) + ". Попадания: " + CoordinatesOf(ShipFive),
          FleetAfterTheirSalvo + ". " + WaitingForPass}},
        {"the match broken off", [](HeardRig& r) { r.OpponentsTurn(); },
         [](HeardRig& r) { r.game.Hear(move::Broke{"Соперник покинул игру"}); }, {"Соперник покинул игру"}},
        {"a move out of turn is a broken rule", [](HeardRig& r) { r.OpponentsTurn(); },
         [](HeardRig& r) { r.game.Hear(move::Passed{}); }, {OpponentMoveOutOfTurnMessage}},
        {"the opponent gone after the victory: why, and nothing of the victory again",
         [](HeardRig& r) { r.NetworkVictory(); },
         [](HeardRig& r) { r.game.Hear(move::Broke{"Соперник нарушил правила:\nповтор сообщения"}); },
         {"Соперник нарушил правила:\nповтор сообщения"}},
        {"a peer broken off before its coin fell: why", [](HeardRig& r) { r.game.ShowStartPicture(); },
         [](HeardRig& r) { r.game.BreakOffBeforeMatch("Соперник нарушил правила:\nжребий подменён"); },
         {"Соперник нарушил правила:\nжребий подменён"}},
        {"a peer broken off before its coin fell leaves a match at one screen alone",
         [](HeardRig& r) { r.StartAndPlace(1); },
         [](HeardRig& r) { r.game.BreakOffBeforeMatch("Соперник покинул игру"); }, {}},
    };
    return rows;
}

class Heard : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Heard, IsWhatTheEventSays)
{
    const Row& row = Rows()[GetParam()];
    HeardRig rig;
    row.reach(rig);
    const Sentences expected = row.heardOf ? row.heardOf(rig) : row.heard;
    const std::size_t before = rig.port.said.size();
    const std::optional<Cell> cursor = row.cursorAfter ? row.cursorAfter(rig) : std::nullopt;
    row.input(rig);
    const Sentences heard(rig.port.said.begin() + std::ptrdiff_t(before), rig.port.said.end());
    EXPECT_EQ(heard, expected);
    if (cursor) {
        EXPECT_TRUE(rig.game.CursorInView());
        EXPECT_EQ(CoordinatesOf(rig.game.Input().cursor.at), CoordinatesOf(*cursor));
    }
}

std::string RowName(const ::testing::TestParamInfo<std::size_t>& info)
{
    return CaseName(Rows()[info.param].name);
}

INSTANTIATE_TEST_SUITE_P(Events, Heard, ::testing::Range<std::size_t>(0, Rows().size()), RowName);

} // namespace
