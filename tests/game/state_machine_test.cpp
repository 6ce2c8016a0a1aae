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
        {"PlacingMessage", false, [](MatchTest& t) { t.game.Perform({ActionKind::StartTwoPlayers}); }},
        {"Placing", false, [](MatchTest& t) { t.StartAndPlace(2); }},
        {"SecondPlacingMessage", false, [](MatchTest& t) { t.StartAndPlace(2); t.game.Perform({ActionKind::Finish}); }},
        {"TurnMessage", true, [](MatchTest& t) {
             t.StartAndPlace(1);
             t.game.Perform({ActionKind::Finish});
         }},
        {"Aiming", true, [](MatchTest& t) {
             t.StartAndPlace(1);
             t.game.Perform({ActionKind::Finish});
             t.WaitOutMessage();
             t.Mark(3, 3);
         }},
        {"Results", true, [](MatchTest& t) {
             t.StartAndPlace(1);
             t.game.Perform({ActionKind::Finish});
             t.WaitOutMessage();
             t.AnswerYes();
             t.game.Perform({ActionKind::Finish});
             t.port.answer = nullptr;
         }},
        {"ComputerTurnMessage", true, [](MatchTest& t) {
             t.StartAndPlace(1);
             t.game.Perform({ActionKind::Finish});
             t.WaitOutMessage();
             t.AnswerYes();
             t.game.Perform({ActionKind::Finish}); // fire nothing
             t.game.Perform({ActionKind::Finish}); // results seen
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
    const std::uint64_t askedAt = port.Now();
    const Snapshot before = Snapshot::Take(*this);
    AnswerNo();
    for (ActionKind kind : {ActionKind::StartOnePlayer, ActionKind::StartTwoPlayers, ActionKind::Exit})
        game.Perform({kind});
    EXPECT_EQ(port.questions, (std::vector<std::string>{AskNewGame, AskNewGame, AskExit}));
    EXPECT_TRUE(Snapshot::Take(*this) == before);
    EXPECT_FALSE(port.closed);
    EXPECT_EQ(port.Now(), askedAt);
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
    game.Perform({versusComputer ? ActionKind::StartTwoPlayers : ActionKind::StartOnePlayer});
    EXPECT_EQ(port.questions, std::vector<std::string>{AskNewGame});
    EXPECT_EQ(Match().phase, MatchPhase::Message);
    EXPECT_TRUE(Match().active);
    EXPECT_EQ(Match().opponent.sharesScreen, versusComputer) << "the new match is of the other kind";
    EXPECT_EQ(Match().currentPlayer, 1);
    EXPECT_EQ(port.messageCaption, "Игрок 1 расставьте корабли");
    EXPECT_EQ(Match().view, CellGrid{});
    EXPECT_FALSE(port.counterVisible) << "as bare as a match from the start picture";
    EXPECT_FALSE(port.finishVisible);
    for (TimerId timer : {TimerId::TurnMessage, TimerId::ComputerTurnMessage, TimerId::ComputerShot})
        EXPECT_FALSE(port.TimerRunning(timer));
    EXPECT_EQ(port.DueAt(TimerId::PlacingMessage), port.Now() + MessageDelayMs)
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
    game.Perform({ActionKind::Exit});
    EXPECT_EQ(port.questions, std::vector<std::string>{AskExit});
    EXPECT_TRUE(port.closed);
}

INSTANTIATE_TEST_SUITE_P(Match, EveryPhase, ::testing::Range<std::size_t>(0, Phases().size()),
                         [](const auto& info) { return std::string(Phases()[info.param].name); });

TEST_F(MatchTest, BeforeTheFirstMatchNothingAsksAndTheBoardIgnoresActions)
{
    const CellGrid view = Match().view;
    for (ActionKind kind : {ActionKind::PickUp, ActionKind::MoveHeld, ActionKind::Turn, ActionKind::Mark})
        Act(kind, 5, 5);
    game.Perform({ActionKind::Finish});
    game.Perform({ActionKind::EndMessage});
    EXPECT_EQ(Match().phase, MatchPhase::Idle);
    EXPECT_EQ(Match().view, view);
    EXPECT_FALSE(port.AnyTimerRunning());
    game.Perform({ActionKind::StartOnePlayer});
    EXPECT_TRUE(port.questions.empty());
    EXPECT_EQ(Match().phase, MatchPhase::Message);
}

TEST_F(MatchTest, ExitWithoutAMatchClosesAtOnce)
{
    game.Perform({ActionKind::Exit});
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
    game.Perform({ActionKind::Exit});
    EXPECT_EQ(port.messageCaption, "Игрок 2 победил");
    EXPECT_TRUE(port.closed);
}

class MessageClick : public MatchTest, public ::testing::WithParamInterface<int> {};

// A click on the message begins the next phase at once, exactly once.
TEST_P(MessageClick, EndsTheMessageOnceAndOnlyOnce)
{
    const int which = GetParam();
    if (which == 0) {
        game.Perform({ActionKind::StartOnePlayer});
    } else if (which == 1) {
        StartAndPlace(1);
        game.Perform({ActionKind::Finish});
    } else {
        StartAndPlace(1);
        game.Perform({ActionKind::Finish});
        WaitOutMessage();
        AnswerYes();
        game.Perform({ActionKind::Finish});
        game.Perform({ActionKind::Finish});
    }
    const auto timer = static_cast<TimerId>(which);
    ASSERT_TRUE(port.TimerRunning(timer));
    port.Advance(1000);
    const std::size_t ticks = port.ticks.size();
    game.Perform({ActionKind::EndMessage});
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
    game.Perform({ActionKind::Finish});
    game.Perform({ActionKind::EndMessage});
    game.Perform({ActionKind::Finish});
    game.Perform({ActionKind::EndMessage});
    ASSERT_EQ(Match().phase, MatchPhase::Aiming);
    SetUpMatch().shotsLeft = 3;
    struct Step {
        std::int32_t x, y;
        std::uint8_t cell;
        int shots;
    };
    const Step steps[] = {
        {0, 0, CellMark, 2},  {0, 1, CellMark, 1},   {0, 2, CellMark, 0}, {0, 3, CellWater, 0}, // no shots left
        {0, 1, CellWater, 1}, {0, 1, CellMark, 0},
        {-1, -1, CellWater, 0}, // on no cell
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.x) + "," + std::to_string(step.y));
        Mark(step.x, step.y);
        if (step.x >= 0) {
            EXPECT_EQ(Match().view[step.x][step.y], step.cell);
        }
        EXPECT_EQ(Match().shotsLeft, step.shots);
        EXPECT_EQ(port.counterCaption, CounterCaption(step.shots));
    }
    EXPECT_EQ(port.counterCaption, "Осталось: 0");
    // Cells shot at before take no mark.
    SetUpMatch().view[5][5] = CellHit;
    SetUpMatch().view[6][6] = CellMiss;
    Mark(0, 0);
    ASSERT_EQ(Match().shotsLeft, 1);
    Mark(5, 5);
    Mark(6, 6);
    EXPECT_EQ(Match().view[5][5], CellHit);
    EXPECT_EQ(Match().view[6][6], CellMiss);
    EXPECT_EQ(Match().shotsLeft, 1);
}

TEST_F(MatchTest, FireNoKeepsTheMarksAndYesWithNoMarksStillMovesOn)
{
    StartAndPlace(1);
    game.Perform({ActionKind::Finish});
    WaitOutMessage();
    Mark(4, 4);
    AnswerNo();
    game.Perform({ActionKind::Finish});
    EXPECT_EQ(port.questions, std::vector<std::string>{AskFire});
    EXPECT_EQ(Match().phase, MatchPhase::Aiming);
    EXPECT_EQ(Match().view[4][4], CellMark);
    EXPECT_EQ(Match().shotsLeft, 23);
    EXPECT_TRUE(port.counterVisible);

    Mark(4, 4);
    const Board target = Match().boards[2];
    AnswerYes();
    game.Perform({ActionKind::Finish});
    EXPECT_EQ(Match().phase, MatchPhase::Results);
    EXPECT_EQ(Match().boards[2], target);
    EXPECT_FALSE(port.counterVisible);
    EXPECT_TRUE(port.finishVisible);
    game.Perform({ActionKind::Finish});
    EXPECT_EQ(Match().phase, MatchPhase::Message);
    EXPECT_EQ(Match().currentPlayer, 2);
}

TEST_F(MatchTest, ComputerSalvoCountsDownAndEndsOneDelayAfterItsLastMark)
{
    ToComputerTurn();
    const std::uint64_t began = port.Now();
    const int salvo = Match().shotsLeft;
    EXPECT_EQ(port.counterCaption, CounterCaption(salvo));
    EXPECT_TRUE(port.counterVisible);
    for (int shot = 1; shot <= salvo; ++shot) {
        port.Advance(DefaultShotDelayMs);
        EXPECT_EQ(Match().shotsLeft, salvo - shot);
        EXPECT_EQ(port.counterCaption, CounterCaption(salvo - shot));
        EXPECT_FALSE(port.finishVisible);
        Mark(10, 10); // the human's clicks change nothing now
        EXPECT_EQ(Match().shotsLeft, salvo - shot);
    }
    EXPECT_EQ(Match().phase, MatchPhase::Aiming) << "the last mark stays in view for one delay";
    port.Advance(DefaultShotDelayMs - 1);
    EXPECT_EQ(Match().phase, MatchPhase::Aiming);
    port.Advance(1);
    EXPECT_EQ(Match().phase, MatchPhase::Results);
    EXPECT_EQ(port.Now() - began, (salvo + 1) * std::uint64_t{DefaultShotDelayMs});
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
    port.Advance(DefaultShotDelayMs + 100);
    game.SetLevel(SkillLevel::Pupil);
    game.SetShotDelay(1000);
    port.Advance(999);
    EXPECT_EQ(Match().shotsLeft, 23);
    port.Advance(1);
    EXPECT_EQ(Match().shotsLeft, 22);
    EXPECT_EQ(Match().view[4][5], CellMark) << "the left neighbour of the hit, at level 1";
    game.SetShotDelay(1000); // the same delay again changes nothing
    port.Advance(1000);
    EXPECT_EQ(Match().shotsLeft, 21);
}

// A ship still held when its placing ends (a middle-button drag whose
// release never reached the board, say) must not move a ship of a fleet that
// is out of view or reveal it.
TEST_F(MatchTest, AShipStillHeldIsLetGoWhenThePlacingEnds)
{
    StartAndPlace(2);
    Act(ActionKind::PickUp, 5, 5);
    ASSERT_TRUE(game.Input().held.active);
    game.Perform({ActionKind::Finish}); // player 1 is done; the release went elsewhere
    EXPECT_FALSE(game.Input().held.active);
    const Board one = Match().boards[1];
    game.Perform({ActionKind::MoveHeld, {9, 9}}); // over player 2's placing message
    EXPECT_EQ(Match().view, CellGrid{});
    game.Perform({ActionKind::EndMessage});
    ASSERT_EQ(Match().phase, MatchPhase::Placing);
    ASSERT_EQ(Match().currentPlayer, 2);
    game.Perform({ActionKind::MoveHeld, {9, 9}});
    EXPECT_EQ(Match().boards[1], one);
    EXPECT_EQ(Match().view, Match().boards[2].grid);
    // Likewise a confirmation box lets go of a held ship.
    Act(ActionKind::PickUp, 5, 5);
    AnswerNo();
    game.Perform({ActionKind::StartOnePlayer});
    EXPECT_FALSE(game.Input().held.active);
    const Board two = Match().boards[2];
    game.Perform({ActionKind::MoveHeld, {6, 8}});
    EXPECT_EQ(Match().boards[2], two);
}

TEST_F(MatchTest, NothingIsPickedUpOutsidePlacing)
{
    StartAndPlace(1);
    game.Perform({ActionKind::Finish});
    AnswerYes();
    // Turn message, aiming, results: a deck's cell is never taken hold of.
    for (MatchPhase expected : {MatchPhase::Message, MatchPhase::Aiming, MatchPhase::Results}) {
        ASSERT_EQ(Match().phase, expected);
        Act(ActionKind::PickUp, 5, 5);
        EXPECT_FALSE(game.Input().held.active) << "state " << Match().phase;
        if (Match().phase == MatchPhase::Message)
            game.Perform({ActionKind::EndMessage});
        else
            game.Perform({ActionKind::Finish});
    }
}

} // namespace
