// What a screen reader hears of each event, word for word and in order,
// decided by the game itself: a table of positions and one input each (a
// key's action, time, or a move of the opponent) against the sentences that
// input makes the game say. Phases are announced as they begin, and only as
// the event ends; messages as they appear; refusals and salvos as they happen.
#include <gtest/gtest.h>

#include <functional>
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
};

struct Row {
    const char* name;
    std::function<void(HeardRig&)> reach;
    std::function<void(HeardRig&)> input;
    Sentences heard;
    // Where the words follow from the position: made from it before the input.
    std::function<Sentences(const HeardRig&)> heardOf = {};
};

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
    row.input(rig);
    const Sentences heard(rig.port.said.begin() + std::ptrdiff_t(before), rig.port.said.end());
    EXPECT_EQ(heard, expected);
}

std::string RowName(const ::testing::TestParamInfo<std::size_t>& info)
{
    return CaseName(Rows()[info.param].name);
}

INSTANTIATE_TEST_SUITE_P(Events, Heard, ::testing::Range<std::size_t>(0, Rows().size()), RowName);

} // namespace
