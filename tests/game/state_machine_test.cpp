// The rows of the match's state machine: confirmations, messages, the
// end-of-phase button, marking, and timers of a match left behind.
#include <functional>

#include "match_fixture.h"

namespace {

// Everything a No must leave as it was.
struct TSnapshot {
    std::uint8_t State, Active, Computer, Cur, Other, Shots;
    TCellGrid View;
    TBoard One, Two;
    bool Timers[4];
    std::uint64_t Due[4];
    std::string Caption;
    bool Panel, Finish, Counter;

    static TSnapshot Take(const TFakePort& port)
    {
        TSnapshot s{GameState, GameActive, VsComputer, CurPlayer, OtherPlayer, ShotsLeft, ViewGrid, Boards[1], Boards[2],
                    {}, {}, port.PanelCaption, port.PanelVisible, port.FinishVisible, port.CounterVisible};
        for (int i = 0; i < 4; ++i) {
            s.Timers[i] = port.TimerRunning(static_cast<TTimerId>(i));
            s.Due[i] = port.DueAt(static_cast<TTimerId>(i));
        }
        return s;
    }
    bool operator==(const TSnapshot& o) const
    {
        return State == o.State && Active == o.Active && Computer == o.Computer && Cur == o.Cur && Other == o.Other &&
               Shots == o.Shots && View == o.View && One == o.One && Two == o.Two && Caption == o.Caption &&
               Panel == o.Panel && Finish == o.Finish && Counter == o.Counter &&
               std::equal(Timers, Timers + 4, o.Timers) && std::equal(Due, Due + 4, o.Due);
    }
};

struct TPhase {
    const char* Name;
    std::function<void(MatchTest&)> Reach;
};

// Every phase of a match, the placing of the first fleet included.
const std::vector<TPhase>& Phases()
{
    static const std::vector<TPhase> phases = {
        {"PlacingMessage", [](MatchTest&) { RxSpeedButton2Click(); }},
        {"Placing", [](MatchTest& t) { t.StartAndPlace(2); }},
        {"SecondPlacingMessage", [](MatchTest& t) { t.StartAndPlace(2); RxSpeedButton6Click(); }},
        {"Aiming", [](MatchTest& t) {
             t.StartAndPlace(1);
             RxSpeedButton6Click();
             t.WaitOutMessage();
             DrawGrid1MouseDown(TMouseButton::Left, 3, 3);
         }},
        {"Results", [](MatchTest& t) {
             t.StartAndPlace(1);
             RxSpeedButton6Click();
             t.WaitOutMessage();
             t.AnswerYes();
             RxSpeedButton6Click();
             t.Port.Answer = nullptr;
         }},
        {"ComputerAiming", [](MatchTest& t) {
             t.ToComputerTurn();
             t.Port.Advance(1000);
         }},
    };
    return phases;
}

class EveryPhase : public MatchTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    void Reach()
    {
        Phases()[GetParam()].Reach(*this);
        Port.Questions.clear();
    }
};

TEST_P(EveryPhase, NoLeavesTheMatchExactlyAsItWas)
{
    Reach();
    const std::uint64_t askedAt = Port.Now;
    const TSnapshot before = TSnapshot::Take(Port);
    AnswerNo();
    for (auto* button : {&RxSpeedButton1Click, &RxSpeedButton2Click, &RxSpeedButton4Click})
        button();
    EXPECT_EQ(Port.Questions, (std::vector<std::string>{AskNewGame, AskNewGame, AskExit}));
    EXPECT_TRUE(TSnapshot::Take(Port) == before);
    EXPECT_FALSE(Port.Closed);
    EXPECT_EQ(Port.Now, askedAt);
    // The timers kept running: the match goes on from here.
    if (before.Timers[0] || before.Timers[1] || before.Timers[2] || before.Timers[3]) {
        Port.Advance(MessageDelayMs);
        EXPECT_FALSE(TSnapshot::Take(Port) == before);
    }
}

TEST_P(EveryPhase, YesStartsAFreshMatchThatOldTimersLeaveAlone)
{
    Reach();
    const bool versusComputer = GetParam() >= 3;
    AnswerYes();
    // The answer comes after a while, as timers of the old match fall due
    // behind the box.
    Port.Answer = [this](const std::string&) {
        Port.Advance(1500);
        return true;
    };
    versusComputer ? RxSpeedButton2Click() : RxSpeedButton1Click();
    EXPECT_EQ(Port.Questions, std::vector<std::string>{AskNewGame});
    EXPECT_EQ(GameState, gsMessage);
    EXPECT_EQ(GameActive, 1);
    EXPECT_EQ(VsComputer, versusComputer ? 0 : 1);
    EXPECT_EQ(CurPlayer, 1);
    EXPECT_EQ(Port.PanelCaption, "Игрок 1 расставьте корабли");
    EXPECT_EQ(ViewGrid, TCellGrid{});
    for (TTimerId timer : {TTimerId::Timer2, TTimerId::Timer3, TTimerId::Timer4})
        EXPECT_FALSE(Port.TimerRunning(timer));
    EXPECT_EQ(Port.DueAt(TTimerId::Timer1), Port.Now + MessageDelayMs) << "the placing message stands its full time";
    TBoard fresh;
    PlaceDefaultFleet(fresh);
    EXPECT_EQ(Boards[1], fresh);
    EXPECT_EQ(Boards[2], fresh);
    Port.Advance(MessageDelayMs - 1);
    EXPECT_EQ(GameState, gsMessage);
    Port.Advance(1);
    EXPECT_EQ(GameState, gsPlacing);
    EXPECT_EQ(ViewGrid, Boards[1].Grid);
    Port.Advance(60'000);
    EXPECT_EQ(GameState, gsPlacing) << "nothing of the old match acts on the new one";
}

TEST_P(EveryPhase, ExitYesClosesTheWindow)
{
    Reach();
    AnswerYes();
    RxSpeedButton4Click();
    EXPECT_EQ(Port.Questions, std::vector<std::string>{AskExit});
    EXPECT_TRUE(Port.Closed);
}

INSTANTIATE_TEST_SUITE_P(Match, EveryPhase, ::testing::Range<std::size_t>(0, 6),
                         [](const auto& info) { return std::string(Phases()[info.param].Name); });

TEST_F(MatchTest, BeforeTheFirstMatchNothingAsksAndTheBoardIgnoresPresses)
{
    const TCellGrid view = ViewGrid;
    Click(5, 5);
    DrawGrid1MouseDown(TMouseButton::Right, 5, 5);
    RxSpeedButton6Click();
    Panel3MouseDown();
    EXPECT_EQ(GameState, gsIdle);
    EXPECT_EQ(ViewGrid, view);
    EXPECT_EQ(Port.Repaints, 0);
    EXPECT_FALSE(Port.AnyTimerRunning());
    RxSpeedButton1Click();
    EXPECT_TRUE(Port.Questions.empty());
    EXPECT_EQ(GameState, gsMessage);
}

TEST_F(MatchTest, ExitWithoutAMatchClosesAtOnce)
{
    RxSpeedButton4Click();
    EXPECT_TRUE(Port.Closed);
    EXPECT_TRUE(Port.Questions.empty());
}

// Yes to the exit acts on the state when the box closes, even if the match
// was won behind it.
TEST_F(MatchTest, ExitYesAfterTheComputerWonBehindTheBox)
{
    ToComputerTurn();
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (Boards[1].Grid[x][y] == cellWater)
                Boards[1].Grid[x][y] = cellMiss; // only the decks are left to hit
    Timer3Timer(); // refresh the computer's view of the human's sea
    Port.Answer = [this](const std::string&) {
        Port.AdvanceUntil([] { return !GameActive; });
        return true;
    };
    RxSpeedButton4Click();
    EXPECT_EQ(Port.PanelCaption, "Игрок 2 победил");
    EXPECT_TRUE(Port.Closed);
}

class MessageClick : public MatchTest, public ::testing::WithParamInterface<int> {};

// A click on the message begins the next phase at once, exactly once.
TEST_P(MessageClick, EndsTheMessageOnceAndOnlyOnce)
{
    const int which = GetParam();
    if (which == 0) {
        RxSpeedButton1Click();
    } else if (which == 1) {
        StartAndPlace(1);
        RxSpeedButton6Click();
    } else {
        StartAndPlace(1);
        RxSpeedButton6Click();
        WaitOutMessage();
        AnswerYes();
        RxSpeedButton6Click();
        RxSpeedButton6Click();
    }
    const auto timer = static_cast<TTimerId>(which);
    ASSERT_TRUE(Port.TimerRunning(timer));
    Port.Advance(1000);
    const std::size_t ticks = Port.Ticks.size();
    Panel3MouseDown();
    EXPECT_FALSE(Port.PanelVisible);
    EXPECT_FALSE(Port.TimerRunning(timer));
    const std::uint8_t next = which == 0 ? gsPlacing : gsAiming;
    EXPECT_EQ(GameState, next);
    const TSnapshot begun = TSnapshot::Take(Port);
    Port.Advance(MessageDelayMs);
    for (std::size_t i = ticks; i < Port.Ticks.size(); ++i)
        EXPECT_NE(Port.Ticks[i].first, timer) << "the phase began a second time";
    if (which != 2) { // the computer's salvo goes on by itself
        EXPECT_TRUE(TSnapshot::Take(Port) == begun);
    }
}

INSTANTIATE_TEST_SUITE_P(Match, MessageClick, ::testing::Values(0, 1, 2), [](const auto& info) {
    return std::string(info.param == 0 ? "Placing" : info.param == 1 ? "HumanTurn" : "ComputerTurn");
});

TEST_F(MatchTest, MarkingCountsShotsDownAndUp)
{
    StartAndPlace(2);
    RxSpeedButton6Click();
    Panel3MouseDown();
    RxSpeedButton6Click();
    Panel3MouseDown();
    ASSERT_EQ(GameState, gsAiming);
    ShotsLeft = 3;
    struct TStep {
        std::int32_t X, Y;
        TMouseButton Button;
        std::uint8_t Cell;
        int Shots;
    };
    const TStep steps[] = {
        {0, 0, TMouseButton::Left, cellMark, 2},   {0, 1, TMouseButton::Right, cellMark, 1},
        {0, 2, TMouseButton::Middle, cellMark, 0}, {0, 3, TMouseButton::Left, cellWater, 0}, // no shots left
        {0, 1, TMouseButton::Left, cellWater, 1},  {0, 1, TMouseButton::Left, cellMark, 0},
        {-1, -1, TMouseButton::Left, cellWater, 0}, // on no cell
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(std::to_string(step.X) + "," + std::to_string(step.Y));
        const int repaints = Port.Repaints;
        const TCellGrid before = ViewGrid;
        Click(step.X, step.Y, step.Button);
        if (step.X >= 0) {
            EXPECT_EQ(ViewGrid[step.X][step.Y], step.Cell);
        }
        EXPECT_EQ(ShotsLeft, step.Shots);
        EXPECT_EQ(Port.CounterText, CounterCaption(step.Shots));
        if (ViewGrid != before) {
            EXPECT_GT(Port.Repaints, repaints) << "the change shows at once";
        }
    }
    EXPECT_EQ(Port.CounterText, "Осталось: 0");
    // Cells shot at before take no mark.
    ViewGrid[5][5] = cellHit;
    ViewGrid[6][6] = cellMiss;
    Click(0, 0);
    ASSERT_EQ(ShotsLeft, 1);
    Click(5, 5);
    Click(6, 6);
    EXPECT_EQ(ViewGrid[5][5], cellHit);
    EXPECT_EQ(ViewGrid[6][6], cellMiss);
    EXPECT_EQ(ShotsLeft, 1);
}

TEST_F(MatchTest, FireNoKeepsTheMarksAndYesWithNoMarksStillMovesOn)
{
    StartAndPlace(1);
    RxSpeedButton6Click();
    WaitOutMessage();
    Click(4, 4);
    AnswerNo();
    RxSpeedButton6Click();
    EXPECT_EQ(Port.Questions, std::vector<std::string>{AskFire});
    EXPECT_EQ(GameState, gsAiming);
    EXPECT_EQ(ViewGrid[4][4], cellMark);
    EXPECT_EQ(ShotsLeft, 23);
    EXPECT_TRUE(Port.CounterVisible);

    Click(4, 4);
    const TBoard target = Boards[2];
    AnswerYes();
    RxSpeedButton6Click();
    EXPECT_EQ(GameState, gsResults);
    EXPECT_EQ(Boards[2], target);
    EXPECT_FALSE(Port.CounterVisible);
    EXPECT_TRUE(Port.FinishVisible);
    RxSpeedButton6Click();
    EXPECT_EQ(GameState, gsMessage);
    EXPECT_EQ(CurPlayer, 2);
}

TEST_F(MatchTest, ComputerSalvoCountsDownAndEndsOneDelayAfterItsLastMark)
{
    ToComputerTurn();
    const std::uint64_t began = Port.Now;
    const int salvo = ShotsLeft;
    EXPECT_EQ(Port.CounterText, CounterCaption(salvo));
    EXPECT_TRUE(Port.CounterVisible);
    for (int shot = 1; shot <= salvo; ++shot) {
        Port.Advance(ComputerDelayAtStartMs);
        EXPECT_EQ(ShotsLeft, salvo - shot);
        EXPECT_EQ(Port.CounterText, CounterCaption(salvo - shot));
        EXPECT_FALSE(Port.FinishVisible);
        Click(10, 10); // the human's clicks change nothing now
        EXPECT_EQ(ShotsLeft, salvo - shot);
    }
    EXPECT_EQ(GameState, gsAiming) << "the last mark stays in view for one delay";
    Port.Advance(ComputerDelayAtStartMs - 1);
    EXPECT_EQ(GameState, gsAiming);
    Port.Advance(1);
    EXPECT_EQ(GameState, gsResults);
    EXPECT_EQ(Port.Now - began, (salvo + 1) * std::uint64_t{ComputerDelayAtStartMs});
    EXPECT_FALSE(Port.TimerRunning(TTimerId::Timer4));
    EXPECT_TRUE(Port.FinishVisible);
    EXPECT_TRUE(Port.Questions.empty());
}

TEST_F(MatchTest, ANewDelayMidSalvoRestartsTheCountAndANewLevelTakesTheNextMark)
{
    Boards[1].Grid[5][5] = cellHit; // ship 1's first deck, struck before the computer's turn
    Difficulty = 0;
    ToComputerTurn();
    Boards[1].Grid[5][5] = cellHit;
    Timer3Timer(); // the view of this turn shows the hit
    ASSERT_EQ(ViewGrid[5][5], cellHit);
    Port.Advance(ComputerDelayAtStartMs + 100);
    Difficulty = 1;
    Port.SetTimerInterval(TTimerId::Timer4, 1000);
    Port.Advance(999);
    EXPECT_EQ(ShotsLeft, 23);
    Port.Advance(1);
    EXPECT_EQ(ShotsLeft, 22);
    EXPECT_EQ(ViewGrid[4][5], cellMark) << "the left neighbour of the hit, at level 1";
    Port.SetTimerInterval(TTimerId::Timer4, 1000); // the same delay again changes nothing
    Port.Advance(1000);
    EXPECT_EQ(ShotsLeft, 21);
}

// A middle-button drag whose release never reached the board must not move
// a ship of a fleet that is out of view or reveal it.
TEST_F(MatchTest, ALeftoverDragDiesWithThePlacingPhase)
{
    StartAndPlace(2);
    DrawGrid1MouseDown(TMouseButton::Middle, 5, 5);
    ASSERT_TRUE(Dragging);
    RxSpeedButton6Click(); // player 1 is done; the release went elsewhere
    EXPECT_FALSE(Dragging);
    const TBoard one = Boards[1];
    DrawGrid1MouseMove(9, 9); // over player 2's placing message
    EXPECT_EQ(ViewGrid, TCellGrid{});
    Panel3MouseDown();
    ASSERT_EQ(GameState, gsPlacing);
    ASSERT_EQ(CurPlayer, 2);
    DrawGrid1MouseMove(9, 9);
    EXPECT_EQ(Boards[1], one);
    EXPECT_EQ(ViewGrid, Boards[2].Grid);
    // Likewise a confirmation box ends a drag.
    DrawGrid1MouseDown(TMouseButton::Left, 5, 5);
    AnswerNo();
    RxSpeedButton1Click();
    EXPECT_FALSE(Dragging);
    const TBoard two = Boards[2];
    DrawGrid1MouseMove(6, 8);
    EXPECT_EQ(Boards[2], two);
}

TEST_F(MatchTest, APressOutsidePlacingNeverStartsADrag)
{
    StartAndPlace(1);
    RxSpeedButton6Click();
    AnswerYes();
    // Turn message, aiming, results: a press on a deck's cell never grabs.
    for (std::uint8_t expected : {gsMessage, gsAiming, gsResults}) {
        ASSERT_EQ(GameState, expected);
        DrawGrid1MouseDown(TMouseButton::Left, 5, 5);
        EXPECT_FALSE(Dragging) << "state " << int(GameState);
        if (GameState == gsMessage)
            Panel3MouseDown();
        else
            RxSpeedButton6Click();
    }
}

} // namespace
