// Whole matches, start to victory, on the virtual clock: one player or two,
// by the pointer or by keys; the computer winning at each of its levels; the
// same clock readings replaying the same match; two matches side by side.
#include <algorithm>

#include "match_fixture.h"
#include "match_invariants.h"
#include "spoken.h"

namespace {

struct MatchRecord {
    std::vector<std::pair<TimerId, std::uint64_t>> ticks;
    Board humanBoard;
    Board computerBoard;
};

// A one-player match in which the human fires nothing, so the computer must
// win. Checks the facts that must hold at every turn on the way.
class OnePlayerMatch : public MatchTest, public ::testing::WithParamInterface<int> {
protected:
    MatchRecord Play()
    {
        game.SetLevel(static_cast<SkillLevel>(GetParam()));
        AnswerYes();
        game.Perform({ActionKind::StartOnePlayer});
        EXPECT_TRUE(port.questions.empty()) << "no match was under way";
        EXPECT_EQ(port.messageCaption, "Игрок 1 расставьте корабли");
        WaitOutMessage();
        EXPECT_EQ(port.hint, HintPlacing);
        EXPECT_TRUE(port.finishVisible);
        const Board computerBefore = Match().boards[2];
        game.Perform({ActionKind::Finish});
        EXPECT_NE(Match().boards[2], computerBefore) << "the computer's fleet is laid anew at random";
        EXPECT_EQ(CountIntactDecks(Match().boards[2]), FleetDecks);
        EXPECT_EQ(port.messageCaption, "Игрок 1 делайте ваш ход");

        for (int turn = 0; Match().active && turn < 100; ++turn) {
            SCOPED_TRACE("turn " + std::to_string(turn));
            WaitOutMessage();
            EXPECT_EQ(Match().phase, MatchPhase::Aiming);
            EXPECT_EQ(Match().currentPlayer, 1);
            EXPECT_EQ(Match().shotsLeft, CountIntactDecks(Match().boards[1]));
            EXPECT_EQ(port.counterCaption, CounterCaption(Match().shotsLeft));
            EXPECT_TRUE(port.finishVisible);
            EXPECT_EQ(port.hint, HintAiming);
            const Board target = Match().boards[2];
            game.Perform({ActionKind::Finish}); // every shot unmarked: asks, and Yes fires nothing
            EXPECT_EQ(port.questions.back(), AskFire);
            EXPECT_EQ(Match().phase, MatchPhase::Results);
            EXPECT_EQ(Match().boards[2], target);
            game.Perform({ActionKind::Finish});
            EXPECT_EQ(port.messageCaption, "Игрок 2 делайте ваш ход");
            EXPECT_TRUE(port.TimerRunning(TimerId::ComputerTurnMessage));

            WaitOutMessage();
            EXPECT_EQ(port.hint, HintComputer);
            EXPECT_FALSE(port.finishVisible);
            const int salvo = Match().shotsLeft;
            EXPECT_EQ(salvo, CountIntactDecks(Match().boards[2]));
            const Board human = Match().boards[1];
            const std::size_t questions = port.questions.size();
            EXPECT_TRUE(port.AdvanceUntil([this] { return Match().phase != MatchPhase::Aiming; }));
            EXPECT_EQ(port.questions.size(), questions) << "the computer is never asked";
            EXPECT_EQ(Match().phase, MatchPhase::Results);
            EXPECT_FALSE(port.counterVisible);
            ExpectSalvoFellOnFreshCells(human, Match().boards[1], salvo);
            // The results come one delay after the last mark.
            const auto& ticks = port.ticks;
            EXPECT_GE(ticks.size(), 2u);
            if (ticks.size() >= 2) {
                EXPECT_EQ(ticks.back().first, TimerId::ComputerShot);
                EXPECT_EQ(ticks.back().second - ticks[ticks.size() - 2].second, DefaultShotDelayMs);
            }
            if (Match().active) {
                EXPECT_TRUE(port.finishVisible);
                game.Perform({ActionKind::Finish});
                EXPECT_TRUE(port.TimerRunning(TimerId::TurnMessage));
            }
        }
        return {port.ticks, Match().boards[1], Match().boards[2]};
    }

    static void ExpectSalvoFellOnFreshCells(const Board& before, const Board& after, int salvo)
    {
        int struck = 0;
        int untried = 0;
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y) {
                const std::uint8_t was = before.grid[x][y];
                const std::uint8_t is = after.grid[x][y];
                untried += was == CellWater || was == CellDeck;
                if (was == is)
                    continue;
                ++struck;
                EXPECT_TRUE((was == CellDeck && is == CellHit) || (was == CellWater && is == CellMiss))
                    << "cell (" << x << ", " << y << ") went from " << int(was) << " to " << int(is);
            }
        // Late in a match the untried cells can run out before the shots do.
        EXPECT_EQ(struck, std::min(salvo, untried)) << "every shot on a cell not tried before";
    }
};

TEST_P(OnePlayerMatch, ComputerWinsAgainstAnIdleHuman)
{
    Play();
    EXPECT_FALSE(Match().active);
    EXPECT_EQ(Match().phase, MatchPhase::Results);
    EXPECT_EQ(Match().currentPlayer, 2);
    EXPECT_EQ(CountIntactDecks(Match().boards[1]), 0);
    EXPECT_TRUE(port.messageVisible);
    EXPECT_EQ(port.messageCaption, "Игрок 2 победил");
    EXPECT_FALSE(port.finishVisible);
    EXPECT_FALSE(port.counterVisible);
    EXPECT_FALSE(port.AnyTimerRunning());
    EXPECT_EQ(port.hint, HintComputer);
    // The loser's board stays in view as hits and misses.
    CellGrid shown{};
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) {
            const std::uint8_t cell = Match().boards[1].grid[x][y];
            shown[x][y] = cell == CellDeck ? std::uint8_t{CellWater} : cell;
        }
    EXPECT_EQ(Match().view, shown);
}

TEST_P(OnePlayerMatch, SameClockReadingsReplayTheSameMatch)
{
    const MatchRecord first = Play();
    // The replay is a second game on a fresh clock that starts where the first one did.
    FakePort replayPort;
    Game replay(replayPort, [&replayPort, this] { return static_cast<std::uint32_t>(clockBase + replayPort.Now()); });
    replayPort.dispatch = [&replay](TimerId timer) { replay.TimerFired(timer); };
    replayPort.answer = [](const std::string&) { return true; };
    replay.SetLevel(static_cast<SkillLevel>(GetParam()));
    replay.Perform({ActionKind::StartOnePlayer});
    ASSERT_TRUE(replayPort.AdvanceUntil([&replay] { return replay.State().phase == MatchPhase::Placing; }));
    replay.Perform({ActionKind::Finish});
    // The human fires nothing, so every salvo of the computer tries 24 fresh
    // cells and 17 of them try the whole sea: a longer match has gone wrong
    // and must fail, not hang. Each round is two steps: the human's empty
    // salvo, then the computer's.
    for (int step = 0; replay.State().active; ++step) {
        ASSERT_LT(step, 100) << "the replay never ends";
        replayPort.AdvanceUntil([&replay] { return replay.State().phase == MatchPhase::Results; });
        if (replay.State().active)
            replay.Perform({ActionKind::Finish});
    }
    EXPECT_EQ(replayPort.ticks, first.ticks);
    EXPECT_EQ(replay.State().boards[1], first.humanBoard);
    EXPECT_EQ(replay.State().boards[2], first.computerBoard);
}

INSTANTIATE_TEST_SUITE_P(EachLevel, OnePlayerMatch, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// A one-player match of its own, on its own clock, in which the human fires
// nothing; it moves on a step at a time so that two can be played turn about.
class Table {
public:
    explicit Table(std::uint32_t clockBase)
        : game_(port_, [this, clockBase] { return clockBase + static_cast<std::uint32_t>(port_.Now()); })
    {
        port_.dispatch = [this](TimerId timer) { game_.TimerFired(timer); };
        port_.answer = [](const std::string&) { return true; };
    }

    // False once the match is over.
    bool Step()
    {
        const MatchState& match = game_.State();
        if (match.phase == MatchPhase::Idle) {
            game_.Perform({ActionKind::StartOnePlayer});
            return true;
        }
        if (!match.active)
            return false;
        const bool humanAims = match.phase == MatchPhase::Aiming && match.currentPlayer == 1;
        if (match.phase == MatchPhase::Placing || match.phase == MatchPhase::Results || humanAims) {
            game_.Perform({ActionKind::Finish});
            return true;
        }
        const std::size_t ticks = port_.ticks.size();
        return port_.AdvanceUntil([&] { return port_.ticks.size() > ticks; });
    }

    const FakePort& Port() const { return port_; }
    const MatchState& Match() const { return game_.State(); }

private:
    FakePort port_;
    Game game_;
};

// Nothing of a match lives outside its Game: two matches played turn about
// end exactly as each ends when it is played alone.
TEST(TwoMatches, PlayedTurnAboutEachEndsAsItWouldAlone)
{
    Table first(36'000'000);
    Table second(50'400'000);
    for (int steps = 0; first.Step() | second.Step(); ++steps)
        ASSERT_LT(steps, 10'000);
    Table firstAlone(36'000'000);
    Table secondAlone(50'400'000);
    while (firstAlone.Step()) {
    }
    while (secondAlone.Step()) {
    }
    EXPECT_FALSE(first.Match().active);
    EXPECT_EQ(first.Port().ticks, firstAlone.Port().ticks);
    EXPECT_EQ(second.Port().ticks, secondAlone.Port().ticks);
    EXPECT_TRUE(first.Match() == firstAlone.Match());
    EXPECT_TRUE(second.Match() == secondAlone.Match());
    EXPECT_NE(first.Match().boards[2], second.Match().boards[2]) << "two clocks, two computer fleets";
}

// A match to its victory, one player or two, played by the pointer or by
// keys alone. Player 1 moves a ship and turns another while placing, sinks
// all but one deck of the other fleet in the first salvo, and the last in the
// second; the other side fires one shot between. The facts that matter are
// checked at every turn on the way.
enum class Input { Pointer, Keys };

struct Plan {
    const char* name;
    int mode; // players
    Input input;
};

void PrintTo(const Plan& plan, std::ostream* out)
{
    *out << plan.name;
}

class WholeMatch : public MatchTest, public ::testing::WithParamInterface<Plan> {
protected:
    bool ByKeys() const { return GetParam().input == Input::Keys; }

    // A message ends by its timer, or by Enter.
    void EndMessage()
    {
        if (ByKeys())
            game.Perform({ActionKind::Next});
        else
            WaitOutMessage();
    }

    // "Закончить", or Enter.
    void Finish() { game.Perform({ByKeys() ? ActionKind::Next : ActionKind::Finish}); }

    // Ship 6, the two-decker at (2, 17), eight cells to the right.
    void MoveShipSix()
    {
        if (ByKeys()) {
            CursorTo({2, 17});
            game.Perform({ActionKind::CursorPress});
            for (int i = 0; i < 8; ++i)
                game.Perform({ActionKind::CursorStep, {1, 0}});
            game.Perform({ActionKind::CursorPress});
        } else {
            Act(ActionKind::PickUp, 2, 17);
            Act(ActionKind::MoveHeld, 10, 17);
            game.Perform({ActionKind::PutDown});
        }
    }

    void TurnTheT()
    {
        if (ByKeys()) {
            CursorTo({16, 13});
            game.Perform({ActionKind::CursorTurn});
        } else {
            Act(ActionKind::Turn, 16, 13);
        }
    }

    void MarkCells(const std::vector<Cell>& cells)
    {
        for (const Cell& cell : cells) {
            if (ByKeys()) {
                CursorTo(cell);
                game.Perform({ActionKind::CursorPress});
            } else {
                Mark(cell.x, cell.y);
            }
        }
    }

    int InView(std::uint8_t code) const
    {
        int count = 0;
        for (const auto& column : Match().view)
            for (std::uint8_t cell : column)
                count += cell == code;
        return count;
    }
};

TEST_P(WholeMatch, IsPlayedToTheVictory)
{
    const int mode = GetParam().mode;
    game.Perform({mode == 1 ? ActionKind::StartOnePlayer : ActionKind::StartTwoPlayers});
    EXPECT_TRUE(port.questions.empty()) << "no match was under way";
    EXPECT_EQ(port.messageCaption, "Игрок 1 расставьте корабли");
    EndMessage();
    ASSERT_EQ(Match().phase, MatchPhase::Placing);
    EXPECT_EQ(Match().view, Match().boards[1].grid);
    EXPECT_EQ(port.hint, HintPlacing);
    EXPECT_TRUE(port.finishVisible);
    MoveShipSix();
    EXPECT_EQ(Match().boards[1].ships[6], MakeShipPlace(10, 17, 1));
    TurnTheT();
    EXPECT_EQ(Match().boards[1].ships[4].orientation, 1);
    EXPECT_EQ(Match().view, Match().boards[1].grid);
    const Board fleet = Match().boards[1];

    Finish();
    if (mode == 2) {
        EXPECT_EQ(Match().currentPlayer, 2);
        EXPECT_EQ(port.messageCaption, "Игрок 2 расставьте корабли");
        EXPECT_EQ(Match().view, CellGrid{}) << "player 1's fleet is out of view";
        EXPECT_TRUE(port.finishVisible);
        game.Perform({ActionKind::Finish}); // in view but does nothing during the message
        EXPECT_EQ(Match().phase, MatchPhase::Message);
        EXPECT_EQ(Match().currentPlayer, 2);
        EndMessage();
        ASSERT_EQ(Match().phase, MatchPhase::Placing);
        EXPECT_EQ(Match().view, Match().boards[2].grid);
        EXPECT_EQ(Match().boards[1], fleet);
        Finish();
    }
    EXPECT_EQ(CountIntactDecks(Match().boards[2]), FleetDecks);
    EXPECT_EQ(Match().currentPlayer, 1);
    EXPECT_EQ(port.messageCaption, "Игрок 1 делайте ваш ход");
    EXPECT_FALSE(port.finishVisible);
    EndMessage();
    ASSERT_EQ(Match().phase, MatchPhase::Aiming);
    EXPECT_EQ(Match().shotsLeft, FleetDecks);
    EXPECT_EQ(port.counterCaption, CounterCaption(FleetDecks));
    EXPECT_EQ(port.hint, HintAiming);
    EXPECT_EQ(Match().view, CellGrid{}) << "intact decks never show";

    // Every deck but the last, and one miss: the whole salvo, nothing asked.
    std::vector<Cell> salvo = DeckCells(Match().boards[2]);
    const Cell last = salvo.back();
    salvo.pop_back();
    Cell water{0, 0};
    while (Match().boards[2].grid[water.x][water.y] != CellWater)
        ++water.y;
    salvo.push_back(water);
    MarkCells(salvo);
    EXPECT_EQ(Match().shotsLeft, 0);
    EXPECT_EQ(port.counterCaption, "Осталось: 0");
    Finish();
    EXPECT_TRUE(port.questions.empty()) << "every shot was marked";
    EXPECT_EQ(Match().phase, MatchPhase::Results);
    EXPECT_TRUE(Match().active);
    EXPECT_EQ(CountIntactDecks(Match().boards[2]), 1);
    EXPECT_EQ(InView(CellHit), FleetDecks - 1);
    EXPECT_EQ(InView(CellMiss), 1);
    EXPECT_EQ(Match().view[water.x][water.y], CellMiss);
    EXPECT_EQ(port.said.back().rfind(SaidSalvoFell("игрока 1", FleetDecks - 1, 1) + ". Попадания: ", 0), 0u)
        << "the counts, then the places hit";
    EXPECT_FALSE(port.counterVisible);
    EXPECT_TRUE(port.finishVisible);

    // The other side's salvo: one shot, as it has one deck left.
    Finish();
    EXPECT_EQ(Match().currentPlayer, 2);
    if (mode == 2) {
        EXPECT_TRUE(port.TimerRunning(TimerId::TurnMessage));
        EXPECT_FALSE(port.TimerRunning(TimerId::ComputerTurnMessage));
        EndMessage();
        EXPECT_EQ(Match().shotsLeft, 1) << "player 2 has one intact deck left";
        EXPECT_EQ(port.hint, HintAiming);
        MarkCells({{10, 17}}); // ship 6 of player 1, moved there while placing
        Finish();
        EXPECT_TRUE(port.questions.empty());
        EXPECT_EQ(Match().boards[1].grid[10][17], CellHit);
        EXPECT_EQ(port.said.back(), SaidSalvoFell("игрока 2", 1, 0) + ". Попадания: Л18");
    } else {
        EXPECT_TRUE(port.TimerRunning(TimerId::ComputerTurnMessage));
        EndMessage();
        EXPECT_EQ(port.hint, HintComputer);
        EXPECT_FALSE(port.finishVisible);
        EXPECT_EQ(Match().shotsLeft, 1);
        ASSERT_TRUE(port.AdvanceUntil([this] { return Match().phase == MatchPhase::Results; }));
        const int hits = invariants::Count(Match().boards[1].grid, CellHit);
        EXPECT_EQ(hits + invariants::Count(Match().boards[1].grid, CellMiss), 1);
        std::string place; // the one cell hit, if any
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y)
                if (Match().boards[1].grid[x][y] == CellHit)
                    place = ". Попадания: " + CoordinatesOf({x, y});
        EXPECT_EQ(port.said.back(), SaidSalvoFell("компьютера", hits, 1 - hits) + place);
        EXPECT_TRUE(port.questions.empty()) << "the computer is never asked";
    }
    Finish();

    // Player 1 sinks the last deck, shots to spare: asked, Yes, and won.
    EndMessage();
    EXPECT_EQ(Match().currentPlayer, 1);
    EXPECT_EQ(Match().shotsLeft, CountIntactDecks(Match().boards[1]));
    MarkCells({last});
    AnswerYes();
    Finish();
    EXPECT_EQ(port.questions, std::vector<std::string>{AskFire});
    EXPECT_FALSE(Match().active);
    EXPECT_EQ(Match().phase, MatchPhase::Results);
    EXPECT_EQ(port.messageCaption, "Игрок 1 победил");
    EXPECT_TRUE(port.messageVisible);
    EXPECT_FALSE(port.finishVisible);
    EXPECT_FALSE(port.counterVisible);
    EXPECT_FALSE(port.AnyTimerRunning());
    EXPECT_EQ(InView(CellHit), FleetDecks);
    // The salvo, the victory as its message appears, and how to go on.
    ASSERT_GE(port.said.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(port.said.end() - 3, port.said.end()),
              (std::vector<std::string>{SaidSalvoFell("игрока 1", 1, 0) + ". Попадания: " + CoordinatesOf(last),
                                        "Игрок 1 победил", NewMatchKeysSaid}));
    EXPECT_FALSE(game.CursorInView());

    // Only a new match or the exit leads on, both unasked.
    const MatchState won = Match();
    const InputState input = game.Input();
    for (const Action& action : std::initializer_list<Action>{{ActionKind::EndMessage},
                                                              {ActionKind::Finish},
                                                              {ActionKind::Next},
                                                              {ActionKind::Mark, {4, 4}},
                                                              {ActionKind::CursorStep, {-1, 0}},
                                                              {ActionKind::CursorPress},
                                                              {ActionKind::CursorTurn}})
        game.Perform(action);
    EXPECT_EQ(Match(), won);
    EXPECT_EQ(game.Input().cursor.at, input.cursor.at);
    EXPECT_FALSE(port.AnyTimerRunning());
    game.Perform({ActionKind::Exit});
    EXPECT_TRUE(port.closed);
    EXPECT_EQ(port.questions, std::vector<std::string>{AskFire});
}

INSTANTIATE_TEST_SUITE_P(Plans, WholeMatch,
                         ::testing::Values(Plan{"OnePlayerByPointer", 1, Input::Pointer},
                                           Plan{"OnePlayerByKeys", 1, Input::Keys},
                                           Plan{"TwoPlayersByPointer", 2, Input::Pointer},
                                           Plan{"TwoPlayersByKeys", 2, Input::Keys}),
                         [](const ::testing::TestParamInfo<Plan>& info) { return std::string(info.param.name); });

} // namespace
