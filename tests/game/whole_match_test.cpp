// Whole matches, start to victory, on the virtual clock.
#include <algorithm>

#include "match_fixture.h"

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
    Game replay(replayPort, [&replayPort, this] { return static_cast<std::uint32_t>(clockBase + replayPort.now); });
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
        : game_(port_, [this, clockBase] { return clockBase + static_cast<std::uint32_t>(port_.now); })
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

// Two people: player 1 moves a ship, player 2 keeps the fixed fleet; player 1
// knows where player 2's ships are and sinks all but one at once.
TEST_F(MatchTest, TwoPlayersPlayToVictory)
{
    StartAndPlace(2);
    EXPECT_EQ(Match().view, Match().boards[1].grid);
    Act(ActionKind::PickUp, 2, 17); // ship 6
    game.Perform({ActionKind::MoveHeld, {10, 17}});
    game.Perform({ActionKind::PutDown});
    EXPECT_EQ(Match().boards[1].ships[6], MakeShipPlace(10, 17, 1));

    game.Perform({ActionKind::Finish});
    EXPECT_EQ(Match().currentPlayer, 2);
    EXPECT_EQ(port.messageCaption, "Игрок 2 расставьте корабли");
    EXPECT_EQ(Match().view, CellGrid{}) << "player 1's fleet is out of view";
    EXPECT_TRUE(port.finishVisible);
    game.Perform({ActionKind::Finish}); // in view but does nothing during the message
    EXPECT_EQ(Match().phase, MatchPhase::Message);
    EXPECT_EQ(Match().currentPlayer, 2);
    game.Perform({ActionKind::EndMessage});
    EXPECT_EQ(Match().phase, MatchPhase::Placing);
    EXPECT_EQ(Match().view, Match().boards[2].grid);

    game.Perform({ActionKind::Finish});
    EXPECT_EQ(Match().currentPlayer, 1);
    EXPECT_EQ(port.messageCaption, "Игрок 1 делайте ваш ход");
    EXPECT_FALSE(port.finishVisible);
    WaitOutMessage();
    EXPECT_EQ(Match().shotsLeft, 24);
    EXPECT_EQ(Match().view, CellGrid{}) << "intact decks never show";

    // Every deck of player 2 but ship 6's two, and two misses: 24 shots.
    std::vector<std::pair<int, int>> shots;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (Match().boards[2].grid[x][y] == CellDeck && ShipAt(x, y, Match().boards[2]) != 6)
                shots.emplace_back(x, y);
    shots.emplace_back(0, 0);
    shots.emplace_back(19, 19);
    ASSERT_EQ(shots.size(), 24u);
    for (auto [x, y] : shots)
        Mark(x, y);
    EXPECT_EQ(Match().shotsLeft, 0);
    EXPECT_EQ(port.counterCaption, "Осталось: 0");
    game.Perform({ActionKind::Finish});
    EXPECT_TRUE(port.questions.empty()) << "every shot was marked";
    EXPECT_EQ(CountIntactDecks(Match().boards[2]), 2);
    EXPECT_EQ(Match().view[0][0], CellMiss);
    EXPECT_EQ(Match().view[5][5], CellHit);

    game.Perform({ActionKind::Finish});
    EXPECT_EQ(Match().currentPlayer, 2);
    EXPECT_TRUE(port.TimerRunning(TimerId::TurnMessage));
    EXPECT_FALSE(port.TimerRunning(TimerId::ComputerTurnMessage));
    WaitOutMessage();
    EXPECT_EQ(Match().shotsLeft, 2) << "player 2 has two intact decks left";
    Mark(10, 17); // ship 6 of player 1, moved there while placing
    AnswerYes();
    game.Perform({ActionKind::Finish});
    EXPECT_EQ(port.questions, std::vector<std::string>{AskFire});
    EXPECT_EQ(Match().boards[1].grid[10][17], CellHit);
    game.Perform({ActionKind::Finish});

    WaitOutMessage();
    EXPECT_EQ(Match().currentPlayer, 1);
    EXPECT_EQ(Match().shotsLeft, 23);
    Mark(2, 17);
    Mark(3, 18);
    game.Perform({ActionKind::Finish});
    EXPECT_FALSE(Match().active);
    EXPECT_EQ(port.messageCaption, "Игрок 1 победил");
    EXPECT_TRUE(port.messageVisible);
    EXPECT_FALSE(port.finishVisible);
    EXPECT_FALSE(port.AnyTimerRunning());
    EXPECT_EQ(Match().view[3][18], CellHit);
    EXPECT_EQ(Match().view[19][19], CellMiss);

    // Only a new match or the exit leads on, both unasked.
    game.Perform({ActionKind::EndMessage});
    Mark(4, 4);
    EXPECT_EQ(Match().phase, MatchPhase::Results);
    EXPECT_EQ(Match().view[4][4], CellWater);
    game.Perform({ActionKind::Exit});
    EXPECT_TRUE(port.closed);
    EXPECT_EQ(port.questions, (std::vector<std::string>{AskFire, AskFire}));
}

} // namespace
