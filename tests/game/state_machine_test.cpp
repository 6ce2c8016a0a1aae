// The rows of the match's state machine: confirmations, messages, the
// end-of-phase button, marking, and timers of a match left behind.
#include <functional>

#include "match_fixture.h"

namespace {

// Everything a No must leave as it was.
struct Snapshot {
    MatchState match;
    bool timers[4];
    std::uint64_t due[4];
    std::string caption;
    bool panel, finish, counter;

    static Snapshot Take(const MatchTest& test)
    {
        const FakePort& port = test.port;
        Snapshot s{test.Match(), {}, {}, port.messageCaption, port.messageVisible, port.finishVisible,
                   port.counterVisible};
        for (int i = 0; i < 4; ++i) {
            s.timers[i] = port.TimerRunning(static_cast<TimerId>(i));
            s.due[i] = port.DueAt(static_cast<TimerId>(i));
        }
        return s;
    }
    bool operator==(const Snapshot& o) const
    {
        return match == o.match && caption == o.caption && panel == o.panel && finish == o.finish &&
               counter == o.counter && std::equal(timers, timers + 4, o.timers) && std::equal(due, due + 4, o.due);
    }
};

struct Phase {
    const char* name;
    bool vsComputer; // the match it reaches
    std::function<void(MatchTest&)> reach;
};

// Every phase of a match, the placing of the first fleet included, and every
// message with its own timer running.
const std::vector<Phase>& Phases()
{
    static const std::vector<Phase> phases = {
        {"PlacingMessage", false, [](MatchTest& t) { t.game.TwoPlayersClicked(); }},
        {"Placing", false, [](MatchTest& t) { t.StartAndPlace(2); }},
        {"SecondPlacingMessage", false, [](MatchTest& t) { t.StartAndPlace(2); t.game.FinishPhase(); }},
        {"TurnMessage", true, [](MatchTest& t) {
             t.StartAndPlace(1);
             t.game.FinishPhase();
         }},
        {"Aiming", true, [](MatchTest& t) {
             t.StartAndPlace(1);
             t.game.FinishPhase();
             t.WaitOutMessage();
             t.game.BoardPressed(MouseButton::Left, 3, 3);
         }},
        {"Results", true, [](MatchTest& t) {
             t.StartAndPlace(1);
             t.game.FinishPhase();
             t.WaitOutMessage();
             t.AnswerYes();
             t.game.FinishPhase();
             t.port.answer = nullptr;
         }},
        {"ComputerTurnMessage", true, [](MatchTest& t) {
             t.StartAndPlace(1);
             t.game.FinishPhase();
             t.WaitOutMessage();
             t.AnswerYes();
             t.game.FinishPhase(); // fire nothing
             t.game.FinishPhase(); // results seen
             t.port.answer = nullptr;
         }},
        {"ComputerAiming", true, [](MatchTest& t) {
             t.ToComputerTurn();
             t.port.Advance(1000);
         }},
    };
    return phases;
}

class EveryPhase : public MatchTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    void Reach()
    {
        Phases()[GetParam()].reach(*this);
        port.questions.clear();
    }
};

TEST_P(EveryPhase, NoLeavesTheMatchExactlyAsItWas)
{
    Reach();
    const std::uint64_t askedAt = port.now;
    const Snapshot before = Snapshot::Take(*this);
    AnswerNo();
    for (auto button : {&Game::OnePlayerClicked, &Game::TwoPlayersClicked, &Game::ExitClicked})
        (game.*button)();
    EXPECT_EQ(port.questions, (std::vector<std::string>{AskNewGame, AskNewGame, AskExit}));
    EXPECT_TRUE(Snapshot::Take(*this) == before);
    EXPECT_FALSE(port.closed);
    EXPECT_EQ(port.now, askedAt);
    // The timers kept running: the match goes on from here.
    if (before.timers[0] || before.timers[1] || before.timers[2] || before.timers[3]) {
        port.Advance(MessageDelayMs);
        EXPECT_FALSE(Snapshot::Take(*this) == before);
    }
}

TEST_P(EveryPhase, YesStartsAFreshMatchThatOldTimersLeaveAlone)
{
    Reach();
    const bool versusComputer = Phases()[GetParam()].vsComputer;
    AnswerYes();
    // The answer comes after a while, as timers of the old match fall due
    // behind the box.
    port.answer = [this](const std::string&) {
        port.Advance(1500);
        return true;
    };
    versusComputer ? game.TwoPlayersClicked() : game.OnePlayerClicked();
    EXPECT_EQ(port.questions, std::vector<std::string>{AskNewGame});
    EXPECT_EQ(Match().phase, MatchPhase::Message);
    EXPECT_TRUE(Match().active);
    EXPECT_EQ(Match().vsComputer, !versusComputer);
    EXPECT_EQ(Match().currentPlayer, 1);
    EXPECT_EQ(port.messageCaption, "Игрок 1 расставьте корабли");
    EXPECT_EQ(Match().view, CellGrid{});
    EXPECT_FALSE(port.counterVisible) << "as bare as a match from the start picture";
    EXPECT_FALSE(port.finishVisible);
    for (TimerId timer : {TimerId::TurnMessage, TimerId::ComputerTurnMessage, TimerId::ComputerShot})
        EXPECT_FALSE(port.TimerRunning(timer));
    EXPECT_EQ(port.DueAt(TimerId::PlacingMessage), port.now + MessageDelayMs)
        << "the placing message stands its full time";
    Board fresh;
    PlaceDefaultFleet(fresh);
    EXPECT_EQ(Match().boards[1], fresh);
    EXPECT_EQ(Match().boards[2], fresh);
    port.Advance(MessageDelayMs - 1);
    EXPECT_EQ(Match().phase, MatchPhase::Message);
    port.Advance(1);
    EXPECT_EQ(Match().phase, MatchPhase::Placing);
    EXPECT_EQ(Match().view, Match().boards[1].grid);
    port.Advance(60'000);
    EXPECT_EQ(Match().phase, MatchPhase::Placing) << "nothing of the old match acts on the new one";
}

TEST_P(EveryPhase, ExitYesClosesTheWindow)
{
    Reach();
    AnswerYes();
    game.ExitClicked();
    EXPECT_EQ(port.questions, std::vector<std::string>{AskExit});
    EXPECT_TRUE(port.closed);
}

INSTANTIATE_TEST_SUITE_P(Match, EveryPhase, ::testing::Range<std::size_t>(0, Phases().size()),
                         [](const auto& info) { return std::string(Phases()[info.param].name); });

TEST_F(MatchTest, BeforeTheFirstMatchNothingAsksAndTheBoardIgnoresPresses)
{
    const CellGrid view = Match().view;
    Click(5, 5);
    game.BoardPressed(MouseButton::Right, 5, 5);
    game.FinishPhase();
    game.MessageClicked();
    EXPECT_EQ(Match().phase, MatchPhase::Idle);
    EXPECT_EQ(Match().view, view);
    EXPECT_EQ(port.repaints, 0);
    EXPECT_FALSE(port.AnyTimerRunning());
    game.OnePlayerClicked();
    EXPECT_TRUE(port.questions.empty());
    EXPECT_EQ(Match().phase, MatchPhase::Message);
}

TEST_F(MatchTest, ExitWithoutAMatchClosesAtOnce)
{
    game.ExitClicked();
    EXPECT_TRUE(port.closed);
    EXPECT_TRUE(port.questions.empty());
}

// Yes to the exit acts on the state when the box closes, even if the match
// was won behind it.
TEST_F(MatchTest, ExitYesAfterTheComputerWonBehindTheBox)
{
    ToComputerTurn();
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (Match().boards[1].grid[x][y] == CellWater)
                SetUpMatch().boards[1].grid[x][y] = CellMiss; // only the decks are left to hit
    game.TimerFired(TimerId::ComputerTurnMessage); // refresh the computer's view of the human's sea
    port.answer = [this](const std::string&) {
        port.AdvanceUntil([this] { return !Match().active; });
        return true;
    };
    game.ExitClicked();
    EXPECT_EQ(port.messageCaption, "Игрок 2 победил");
    EXPECT_TRUE(port.closed);
}

class MessageClick : public MatchTest, public ::testing::WithParamInterface<int> {};

// A click on the message begins the next phase at once, exactly once.
TEST_P(MessageClick, EndsTheMessageOnceAndOnlyOnce)
{
    const int which = GetParam();
    if (which == 0) {
        game.OnePlayerClicked();
    } else if (which == 1) {
        StartAndPlace(1);
        game.FinishPhase();
    } else {
        StartAndPlace(1);
        game.FinishPhase();
        WaitOutMessage();
        AnswerYes();
        game.FinishPhase();
        game.FinishPhase();
    }
    const auto timer = static_cast<TimerId>(which);
    ASSERT_TRUE(port.TimerRunning(timer));
    port.Advance(1000);
    const std::size_t ticks = port.ticks.size();
    game.MessageClicked();
    EXPECT_FALSE(port.messageVisible);
    EXPECT_FALSE(port.TimerRunning(timer));
    const MatchPhase next = which == 0 ? MatchPhase::Placing : MatchPhase::Aiming;
    EXPECT_EQ(Match().phase, next);
    const Snapshot begun = Snapshot::Take(*this);
    port.Advance(MessageDelayMs);
    for (std::size_t i = ticks; i < port.ticks.size(); ++i)
        EXPECT_NE(port.ticks[i].first, timer) << "the phase began a second time";
    if (which != 2) { // the computer's salvo goes on by itself
        EXPECT_TRUE(Snapshot::Take(*this) == begun);
    }
}

INSTANTIATE_TEST_SUITE_P(Match, MessageClick, ::testing::Values(0, 1, 2), [](const auto& info) {
    return std::string(info.param == 0 ? "Placing" : info.param == 1 ? "HumanTurn" : "ComputerTurn");
});

TEST_F(MatchTest, MarkingCountsShotsDownAndUp)
{
    StartAndPlace(2);
    game.FinishPhase();
    game.MessageClicked();
    game.FinishPhase();
    game.MessageClicked();
    ASSERT_EQ(Match().phase, MatchPhase::Aiming);
    SetUpMatch().shotsLeft = 3;
    struct Step {
        std::int32_t x, y;
        MouseButton button;
        std::uint8_t cell;
        int shots;
    };
    const Step steps[] = {
        {0, 0, MouseButton::Left, CellMark, 2},   {0, 1, MouseButton::Right, CellMark, 1},
        {0, 2, MouseButton::Middle, CellMark, 0}, {0, 3, MouseButton::Left, CellWater, 0}, // no shots left
        {0, 1, MouseButton::Left, CellWater, 1},  {0, 1, MouseButton::Left, CellMark, 0},
        {-1, -1, MouseButton::Left, CellWater, 0}, // on no cell
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.x) + "," + std::to_string(step.y));
        const int repaints = port.repaints;
        const CellGrid before = Match().view;
        Click(step.x, step.y, step.button);
        if (step.x >= 0) {
            EXPECT_EQ(Match().view[step.x][step.y], step.cell);
        }
        EXPECT_EQ(Match().shotsLeft, step.shots);
        EXPECT_EQ(port.counterCaption, CounterCaption(step.shots));
        if (Match().view != before) {
            EXPECT_GT(port.repaints, repaints) << "the change shows at once";
        }
    }
    EXPECT_EQ(port.counterCaption, "Осталось: 0");
    // Cells shot at before take no mark.
    SetUpMatch().view[5][5] = CellHit;
    SetUpMatch().view[6][6] = CellMiss;
    Click(0, 0);
    ASSERT_EQ(Match().shotsLeft, 1);
    Click(5, 5);
    Click(6, 6);
    EXPECT_EQ(Match().view[5][5], CellHit);
    EXPECT_EQ(Match().view[6][6], CellMiss);
    EXPECT_EQ(Match().shotsLeft, 1);
}

TEST_F(MatchTest, FireNoKeepsTheMarksAndYesWithNoMarksStillMovesOn)
{
    StartAndPlace(1);
    game.FinishPhase();
    WaitOutMessage();
    Click(4, 4);
    AnswerNo();
    game.FinishPhase();
    EXPECT_EQ(port.questions, std::vector<std::string>{AskFire});
    EXPECT_EQ(Match().phase, MatchPhase::Aiming);
    EXPECT_EQ(Match().view[4][4], CellMark);
    EXPECT_EQ(Match().shotsLeft, 23);
    EXPECT_TRUE(port.counterVisible);

    Click(4, 4);
    const Board target = Match().boards[2];
    AnswerYes();
    game.FinishPhase();
    EXPECT_EQ(Match().phase, MatchPhase::Results);
    EXPECT_EQ(Match().boards[2], target);
    EXPECT_FALSE(port.counterVisible);
    EXPECT_TRUE(port.finishVisible);
    game.FinishPhase();
    EXPECT_EQ(Match().phase, MatchPhase::Message);
    EXPECT_EQ(Match().currentPlayer, 2);
}

TEST_F(MatchTest, ComputerSalvoCountsDownAndEndsOneDelayAfterItsLastMark)
{
    ToComputerTurn();
    const std::uint64_t began = port.now;
    const int salvo = Match().shotsLeft;
    EXPECT_EQ(port.counterCaption, CounterCaption(salvo));
    EXPECT_TRUE(port.counterVisible);
    for (int shot = 1; shot <= salvo; ++shot) {
        port.Advance(ComputerDelayAtStartMs);
        EXPECT_EQ(Match().shotsLeft, salvo - shot);
        EXPECT_EQ(port.counterCaption, CounterCaption(salvo - shot));
        EXPECT_FALSE(port.finishVisible);
        Click(10, 10); // the human's clicks change nothing now
        EXPECT_EQ(Match().shotsLeft, salvo - shot);
    }
    EXPECT_EQ(Match().phase, MatchPhase::Aiming) << "the last mark stays in view for one delay";
    port.Advance(ComputerDelayAtStartMs - 1);
    EXPECT_EQ(Match().phase, MatchPhase::Aiming);
    port.Advance(1);
    EXPECT_EQ(Match().phase, MatchPhase::Results);
    EXPECT_EQ(port.now - began, (salvo + 1) * std::uint64_t{ComputerDelayAtStartMs});
    EXPECT_FALSE(port.TimerRunning(TimerId::ComputerShot));
    EXPECT_TRUE(port.finishVisible);
    EXPECT_TRUE(port.questions.empty());
}

TEST_F(MatchTest, ANewDelayMidSalvoRestartsTheCountAndANewLevelTakesTheNextMark)
{
    SetUpMatch().boards[1].grid[5][5] = CellHit; // ship 1's first deck, struck before the computer's turn
    game.SetLevel(SkillLevel::Child);
    ToComputerTurn();
    SetUpMatch().boards[1].grid[5][5] = CellHit;
    game.TimerFired(TimerId::ComputerTurnMessage); // the view of this turn shows the hit
    ASSERT_EQ(Match().view[5][5], CellHit);
    port.Advance(ComputerDelayAtStartMs + 100);
    game.SetLevel(SkillLevel::Pupil);
    port.SetTimerInterval(TimerId::ComputerShot, 1000);
    port.Advance(999);
    EXPECT_EQ(Match().shotsLeft, 23);
    port.Advance(1);
    EXPECT_EQ(Match().shotsLeft, 22);
    EXPECT_EQ(Match().view[4][5], CellMark) << "the left neighbour of the hit, at level 1";
    port.SetTimerInterval(TimerId::ComputerShot, 1000); // the same delay again changes nothing
    port.Advance(1000);
    EXPECT_EQ(Match().shotsLeft, 21);
}

// A middle-button drag whose release never reached the board must not move
// a ship of a fleet that is out of view or reveal it.
TEST_F(MatchTest, ALeftoverDragDiesWithThePlacingPhase)
{
    StartAndPlace(2);
    game.BoardPressed(MouseButton::Middle, 5, 5);
    ASSERT_TRUE(game.Drag().active);
    game.FinishPhase(); // player 1 is done; the release went elsewhere
    EXPECT_FALSE(game.Drag().active);
    const Board one = Match().boards[1];
    game.BoardMoved(9, 9); // over player 2's placing message
    EXPECT_EQ(Match().view, CellGrid{});
    game.MessageClicked();
    ASSERT_EQ(Match().phase, MatchPhase::Placing);
    ASSERT_EQ(Match().currentPlayer, 2);
    game.BoardMoved(9, 9);
    EXPECT_EQ(Match().boards[1], one);
    EXPECT_EQ(Match().view, Match().boards[2].grid);
    // Likewise a confirmation box ends a drag.
    game.BoardPressed(MouseButton::Left, 5, 5);
    AnswerNo();
    game.OnePlayerClicked();
    EXPECT_FALSE(game.Drag().active);
    const Board two = Match().boards[2];
    game.BoardMoved(6, 8);
    EXPECT_EQ(Match().boards[2], two);
}

TEST_F(MatchTest, APressOutsidePlacingNeverStartsADrag)
{
    StartAndPlace(1);
    game.FinishPhase();
    AnswerYes();
    // Turn message, aiming, results: a press on a deck's cell never grabs.
    for (MatchPhase expected : {MatchPhase::Message, MatchPhase::Aiming, MatchPhase::Results}) {
        ASSERT_EQ(Match().phase, expected);
        game.BoardPressed(MouseButton::Left, 5, 5);
        EXPECT_FALSE(game.Drag().active) << "state " << Match().phase;
        if (Match().phase == MatchPhase::Message)
            game.MessageClicked();
        else
            game.FinishPhase();
    }
}

} // namespace
