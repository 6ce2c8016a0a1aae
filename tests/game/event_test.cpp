// One event, one way in and one way out: what an opponent says from inside a
// call of the game waits until that call has returned and is then taken in
// order, the window hears once that the state changed, and the game is never
// entered from inside itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "deck_cells.h"
#include "match_fixture.h"

namespace {

// An opponent at this screen of the test's own: it answers every call from
// inside it, as the computer does, and notes what the game showed meanwhile.
class AnsweringOpponent final : public Opponent {
public:
    explicit AnsweringOpponent(Game& game) : game_(game) {}

    OpponentTraits Traits() const override { return {}; }
    void FleetPlaced(const Board&) override
    {
        Board fleet;
        PlaceDefaultFleet(fleet);
        Note("fleet placed");
        game_.Hear(move::Placed{fleet});
        Note("placed told");
    }
    void Fire(const std::vector<Cell>& cells) override
    {
        Note("fire");
        game_.Hear(move::Answered{ResultsOf(cells, game_.State().boards[2])});
        Note("answered told");
        if (inside)
            inside();
    }
    void TakeTurn() override {}
    void FleetSunk() override
    {
        Note("fleet sunk");
        game_.Hear(move::Decided{});
    }
    void Leave() override {}

    // Each call, with the phase and the wait the game stood in as it was made.
    std::vector<std::string> log;
    // Runs inside Fire, after the answer is told.
    std::function<void()> inside;

private:
    void Note(const std::string& what)
    {
        const MatchState& match = game_.State();
        log.push_back(what + " " + std::to_string(int(match.phase)) + "/" + std::to_string(int(match.awaited)));
    }

    Game& game_;
};

struct EventRig : MatchRig {
    AnsweringOpponent opponent{game};

    // Player 1 against the opponent above, aiming its first salvo.
    void ToFirstSalvo()
    {
        game.StartMatchWith(opponent, 1);
        WaitOutMessage();
        game.Perform({ActionKind::Finish});
        WaitOutMessage();
        ASSERT_EQ(Match().phase, MatchPhase::Aiming);
    }
};

constexpr int Waiting = int(MatchPhase::Waiting);

TEST(Events, MovesToldFromInsideACallAreTakenAfterItInOrder)
{
    EventRig rig;
    rig.game.StartMatchWith(rig.opponent, 1);
    rig.WaitOutMessage();
    rig.game.Perform({ActionKind::Finish});
    // Told while the game waited for the fleet, and still waiting for it as the call returned.
    const std::string fleetAwaited = std::to_string(Waiting) + "/" + std::to_string(int(Awaited::Fleet));
    EXPECT_EQ(rig.opponent.log, (std::vector<std::string>{"fleet placed " + fleetAwaited, "placed told " + fleetAwaited}));
    // Taken once the call had returned: both fleets stand, our turn's message.
    EXPECT_TRUE(rig.Match().opponentPlaced);
    EXPECT_EQ(rig.port.messageCaption, TurnMessage(1));
}

// Enter that sinks the fleet: the answer, the sunk fleet and the victory all
// in one event, each move taken after the call that made it, and the window
// told once, at the end.
TEST(Events, AWinningSalvoIsOneEventToldOnce)
{
    EventRig rig;
    rig.ToFirstSalvo();
    for (const Cell& deck : DeckCells(rig.Match().boards[2]))
        rig.Mark(deck.x, deck.y);
    rig.opponent.log.clear();
    const int changes = rig.port.changes;
    rig.game.Perform({ActionKind::Next});
    const std::string answerAwaited = std::to_string(Waiting) + "/" + std::to_string(int(Awaited::Answer));
    const std::string verdictAwaited = std::to_string(Waiting) + "/" + std::to_string(int(Awaited::Verdict));
    EXPECT_EQ(rig.opponent.log, (std::vector<std::string>{"fire " + answerAwaited, "answered told " + answerAwaited,
                                                          "fleet sunk " + verdictAwaited}));
    EXPECT_EQ(rig.port.changes, changes + 1) << "the window heard of the event once";
    EXPECT_FALSE(rig.Match().active);
    EXPECT_EQ(rig.port.messageCaption, VictoryMessage(1));
}

// The check is one a debug build makes; the sanitizer build is one.
TEST(EventsDeathTest, AGameEnteredFromInsideItselfFailsTheCheck)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the check is made in debug builds only";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            EventRig rig;
            rig.ToFirstSalvo();
            rig.opponent.inside = [&rig] { rig.game.Perform({ActionKind::Finish}); };
            rig.AnswerYes();
            rig.game.Perform({ActionKind::Finish});
        },
        "entered from inside itself");
#endif
}

} // namespace
