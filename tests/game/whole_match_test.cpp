// Whole matches, start to victory, on the virtual clock.
#include <algorithm>

#include "match_fixture.h"

namespace {

struct TMatchRecord {
    std::vector<std::pair<TTimerId, std::uint64_t>> Ticks;
    TBoard HumanBoard;
    TBoard ComputerBoard;
};

// A one-player match in which the human fires nothing, so the computer must
// win. Checks the facts that must hold at every turn on the way.
class OnePlayerMatch : public MatchTest, public ::testing::WithParamInterface<int> {
protected:
    TMatchRecord Play()
    {
        Difficulty = static_cast<std::uint8_t>(GetParam());
        AnswerYes();
        RxSpeedButton1Click();
        EXPECT_TRUE(Port.Questions.empty()) << "no match was under way";
        EXPECT_EQ(Port.PanelCaption, "Игрок 1 расставьте корабли");
        WaitOutMessage();
        EXPECT_EQ(Port.Hint, HintPlacing);
        EXPECT_TRUE(Port.FinishVisible);
        const TBoard computerBefore = Boards[2];
        RxSpeedButton6Click();
        EXPECT_NE(Boards[2], computerBefore) << "the computer's fleet is laid anew at random";
        EXPECT_EQ(CountIntactDecks(Boards[2]), FleetDecks);
        EXPECT_EQ(Port.PanelCaption, "Игрок 1 делайте ваш ход");

        for (int turn = 0; GameActive && turn < 100; ++turn) {
            SCOPED_TRACE("turn " + std::to_string(turn));
            WaitOutMessage();
            EXPECT_EQ(GameState, gsAiming);
            EXPECT_EQ(CurPlayer, 1);
            EXPECT_EQ(ShotsLeft, CountIntactDecks(Boards[1]));
            EXPECT_EQ(Port.CounterText, CounterCaption(ShotsLeft));
            EXPECT_TRUE(Port.FinishVisible);
            EXPECT_EQ(Port.Hint, HintAiming);
            const TBoard target = Boards[2];
            RxSpeedButton6Click(); // every shot unmarked: asks, and Yes fires nothing
            EXPECT_EQ(Port.Questions.back(), AskFire);
            EXPECT_EQ(GameState, gsResults);
            EXPECT_EQ(Boards[2], target);
            RxSpeedButton6Click();
            EXPECT_EQ(Port.PanelCaption, "Игрок 2 делайте ваш ход");
            EXPECT_TRUE(Port.TimerRunning(TTimerId::Timer3));

            WaitOutMessage();
            EXPECT_EQ(Port.Hint, HintComputer);
            EXPECT_FALSE(Port.FinishVisible);
            const int salvo = ShotsLeft;
            EXPECT_EQ(salvo, CountIntactDecks(Boards[2]));
            const TBoard human = Boards[1];
            const std::size_t questions = Port.Questions.size();
            EXPECT_TRUE(Port.AdvanceUntil([] { return GameState != gsAiming; }));
            EXPECT_EQ(Port.Questions.size(), questions) << "the computer is never asked";
            EXPECT_EQ(GameState, gsResults);
            EXPECT_FALSE(Port.CounterVisible);
            ExpectSalvoFellOnFreshCells(human, Boards[1], salvo);
            // The results come one delay after the last mark.
            const auto& ticks = Port.Ticks;
            EXPECT_GE(ticks.size(), 2u);
            if (ticks.size() >= 2) {
                EXPECT_EQ(ticks.back().first, TTimerId::Timer4);
                EXPECT_EQ(ticks.back().second - ticks[ticks.size() - 2].second, ComputerDelayAtStartMs);
            }
            if (GameActive) {
                EXPECT_TRUE(Port.FinishVisible);
                RxSpeedButton6Click();
                EXPECT_TRUE(Port.TimerRunning(TTimerId::Timer2));
            }
        }
        return {Port.Ticks, Boards[1], Boards[2]};
    }

    static void ExpectSalvoFellOnFreshCells(const TBoard& before, const TBoard& after, int salvo)
    {
        int struck = 0;
        int untried = 0;
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y) {
                const std::uint8_t was = before.Grid[x][y];
                const std::uint8_t is = after.Grid[x][y];
                untried += was == cellWater || was == cellDeck;
                if (was == is)
                    continue;
                ++struck;
                EXPECT_TRUE((was == cellDeck && is == cellHit) || (was == cellWater && is == cellMiss))
                    << "cell (" << x << ", " << y << ") went from " << int(was) << " to " << int(is);
            }
        // Late in a match the untried cells can run out before the shots do.
        EXPECT_EQ(struck, std::min(salvo, untried)) << "every shot on a cell not tried before";
    }
};

TEST_P(OnePlayerMatch, ComputerWinsAgainstAnIdleHuman)
{
    Play();
    EXPECT_FALSE(GameActive);
    EXPECT_EQ(GameState, gsResults);
    EXPECT_EQ(CurPlayer, 2);
    EXPECT_EQ(CountIntactDecks(Boards[1]), 0);
    EXPECT_TRUE(Port.PanelVisible);
    EXPECT_EQ(Port.PanelCaption, "Игрок 2 победил");
    EXPECT_FALSE(Port.FinishVisible);
    EXPECT_FALSE(Port.CounterVisible);
    EXPECT_FALSE(Port.AnyTimerRunning());
    EXPECT_EQ(Port.Hint, HintComputer);
    // The loser's board stays in view as hits and misses.
    TCellGrid shown{};
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            shown[x][y] = Boards[1].Grid[x][y] == cellDeck ? std::uint8_t{cellWater} : Boards[1].Grid[x][y];
    EXPECT_EQ(ViewGrid, shown);
}

TEST_P(OnePlayerMatch, SameClockReadingsReplayTheSameMatch)
{
    const TMatchRecord first = Play();
    ResetGame();
    TFakePort replayPort;
    TFakePort* original = &Port;
    // The replay runs on a fresh clock that starts where the first one did.
    SetClock([&replayPort, this] { return static_cast<std::uint32_t>(ClockBase + replayPort.Now); });
    replayPort.Answer = [](const std::string&) { return true; };
    Difficulty = static_cast<std::uint8_t>(GetParam());
    RxSpeedButton1Click();
    replayPort.AdvanceUntil([] { return GameState == gsPlacing; });
    RxSpeedButton6Click();
    while (GameActive) {
        replayPort.AdvanceUntil([] { return GameState == gsResults; });
        if (GameActive)
            RxSpeedButton6Click();
    }
    EXPECT_EQ(replayPort.Ticks, first.Ticks);
    EXPECT_EQ(Boards[1], first.HumanBoard);
    EXPECT_EQ(Boards[2], first.ComputerBoard);
    SetGamePort(original);
}

INSTANTIATE_TEST_SUITE_P(EachLevel, OnePlayerMatch, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Two people: player 1 moves a ship, player 2 keeps the fixed fleet; player 1
// knows where player 2's ships are and sinks all but one at once.
TEST_F(MatchTest, TwoPlayersPlayToVictory)
{
    StartAndPlace(2);
    EXPECT_EQ(ViewGrid, Boards[1].Grid);
    DrawGrid1MouseDown(TMouseButton::Left, 2, 17); // ship 6
    DrawGrid1MouseMove(10, 17);
    DrawGrid1MouseUp();
    EXPECT_EQ(Boards[1].Ships[6], MakeShipPlace(10, 17, 1));

    RxSpeedButton6Click();
    EXPECT_EQ(CurPlayer, 2);
    EXPECT_EQ(Port.PanelCaption, "Игрок 2 расставьте корабли");
    EXPECT_EQ(ViewGrid, TCellGrid{}) << "player 1's fleet is out of view";
    EXPECT_TRUE(Port.FinishVisible);
    RxSpeedButton6Click(); // in view but does nothing during the message
    EXPECT_EQ(GameState, gsMessage);
    EXPECT_EQ(CurPlayer, 2);
    Panel3MouseDown();
    EXPECT_EQ(GameState, gsPlacing);
    EXPECT_EQ(ViewGrid, Boards[2].Grid);

    RxSpeedButton6Click();
    EXPECT_EQ(CurPlayer, 1);
    EXPECT_EQ(Port.PanelCaption, "Игрок 1 делайте ваш ход");
    EXPECT_FALSE(Port.FinishVisible);
    WaitOutMessage();
    EXPECT_EQ(ShotsLeft, 24);
    EXPECT_EQ(ViewGrid, TCellGrid{}) << "intact decks never show";

    // Every deck of player 2 but ship 6's two, and two misses: 24 shots.
    std::vector<std::pair<int, int>> shots;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (Boards[2].Grid[x][y] == cellDeck && ShipAt(x, y, Boards[2]) != 6)
                shots.emplace_back(x, y);
    shots.emplace_back(0, 0);
    shots.emplace_back(19, 19);
    ASSERT_EQ(shots.size(), 24u);
    for (auto [x, y] : shots)
        Click(x, y);
    EXPECT_EQ(ShotsLeft, 0);
    EXPECT_EQ(Port.CounterText, "Осталось: 0");
    RxSpeedButton6Click();
    EXPECT_TRUE(Port.Questions.empty()) << "every shot was marked";
    EXPECT_EQ(CountIntactDecks(Boards[2]), 2);
    EXPECT_EQ(ViewGrid[0][0], cellMiss);
    EXPECT_EQ(ViewGrid[5][5], cellHit);

    RxSpeedButton6Click();
    EXPECT_EQ(CurPlayer, 2);
    EXPECT_TRUE(Port.TimerRunning(TTimerId::Timer2));
    EXPECT_FALSE(Port.TimerRunning(TTimerId::Timer3));
    WaitOutMessage();
    EXPECT_EQ(ShotsLeft, 2) << "player 2 has two intact decks left";
    Click(10, 17, TMouseButton::Right); // ship 6 of player 1, moved there while placing
    AnswerYes();
    RxSpeedButton6Click();
    EXPECT_EQ(Port.Questions, std::vector<std::string>{AskFire});
    EXPECT_EQ(Boards[1].Grid[10][17], cellHit);
    RxSpeedButton6Click();

    WaitOutMessage();
    EXPECT_EQ(CurPlayer, 1);
    EXPECT_EQ(ShotsLeft, 23);
    Click(2, 17);
    Click(3, 18);
    RxSpeedButton6Click();
    EXPECT_FALSE(GameActive);
    EXPECT_EQ(Port.PanelCaption, "Игрок 1 победил");
    EXPECT_TRUE(Port.PanelVisible);
    EXPECT_FALSE(Port.FinishVisible);
    EXPECT_FALSE(Port.AnyTimerRunning());
    EXPECT_EQ(ViewGrid[3][18], cellHit);
    EXPECT_EQ(ViewGrid[19][19], cellMiss);

    // Only a new match or the exit leads on, both unasked.
    Panel3MouseDown();
    Click(4, 4);
    EXPECT_EQ(GameState, gsResults);
    EXPECT_EQ(ViewGrid[4][4], cellWater);
    RxSpeedButton4Click();
    EXPECT_TRUE(Port.Closed);
    EXPECT_EQ(Port.Questions, (std::vector<std::string>{AskFire, AskFire}));
}

} // namespace
