// One network match between two sessions joined in memory: the turns and
// the rules our own side is held to, leaving, and losing the link. Whole
// matches are played by two games (network_match_test.cpp), and peers that
// lie by a table of their own (cheats_test.cpp).
#include <gtest/gtest.h>

#include <functional>

#include "fleet_check.h"
#include "session_fixture.h"

namespace {

struct Side {
    Side(MemoryLinkPair::End& end, int player, std::uint32_t seed)
        : session(end, player, events), fleet(SeededFleet(seed)), player(seed * 7 + 1)
    {
    }
    RecordingObserver events;
    MatchSession session;
    Board fleet;
    HonestPlayer player;
};

TEST(HonestMatch, TheTurnsAlternateAndTheHostFiresFirst)
{
    MemoryLinkPair link;
    Side host(link.First(), 1, 5);
    Side joiner(link.Second(), 2, 6);
    host.session.FleetPlaced(host.fleet);
    joiner.session.FleetPlaced(joiner.fleet);
    link.DeliverAll();
    EXPECT_FALSE(joiner.session.Fire({Cell{0, 0}}));
    ASSERT_TRUE(host.session.Fire({Cell{0, 0}, Cell{19, 19}}));
    EXPECT_FALSE(host.session.Fire({Cell{1, 1}}));
    link.DeliverAll();
    EXPECT_EQ(joiner.events.log, (std::vector<std::string>{"placed", "fired"}));
    EXPECT_EQ(host.events.log, (std::vector<std::string>{"placed", "answered"}));
    EXPECT_EQ(host.events.lastAnswered.size(), 2u);
    EXPECT_EQ(ResultsOf(joiner.events.lastFired, joiner.fleet), host.events.lastAnswered);
    EXPECT_EQ(joiner.session.Step(), SessionStep::TheirResults);
    ASSERT_TRUE(host.session.PassTurn());
    link.DeliverAll();
    EXPECT_EQ(joiner.events.log.back(), "passed");
    EXPECT_EQ(joiner.session.Step(), SessionStep::OurAim);
    // Our own salvo is held to the rules too: no cell twice, none off the sea,
    // no more shots than intact decks.
    EXPECT_FALSE(joiner.session.Fire({Cell{3, 3}, Cell{3, 3}}));
    EXPECT_FALSE(joiner.session.Fire({Cell{20, 0}}));
    EXPECT_FALSE(joiner.session.Fire(std::vector<Cell>(25, Cell{0, 0})));
    // Fewer shots than decks is a choice a player may make, as at one screen.
    EXPECT_TRUE(joiner.session.Fire({Cell{4, 4}}));
}

TEST(HonestMatch, AnIllegalFleetOfOurOwnIsNotCommitted)
{
    MemoryLinkPair link;
    RecordingObserver events;
    MatchSession session(link.First(), 1, events);
    Board board = SeededFleet(3);
    board.grid[0][0] = board.grid[0][0] == CellDeck ? CellWater : CellDeck;
    EXPECT_FALSE(session.FleetPlaced(board));
    EXPECT_TRUE(link.Idle());
}

TEST(Leaving, DuringPlacingEndsTheMatchWithNothingToReveal)
{
    MemoryLinkPair link;
    Side host(link.First(), 1, 1);
    Side joiner(link.Second(), 2, 2);
    joiner.session.Leave();
    link.DeliverAll();
    EXPECT_EQ(host.events.log, std::vector<std::string>{"left"});
    EXPECT_EQ(host.session.Step(), SessionStep::Ended);
    EXPECT_EQ(joiner.session.Step(), SessionStep::Ended);
}

TEST(Leaving, MidMatchBothFleetsAreShownAndChecked)
{
    MemoryLinkPair link;
    Side host(link.First(), 1, 11);
    Side joiner(link.Second(), 2, 12);
    host.session.FleetPlaced(host.fleet);
    joiner.session.FleetPlaced(joiner.fleet);
    link.DeliverAll();
    for (int turn = 0; turn < 6; ++turn) {
        host.player.Move(host.session);
        joiner.player.Move(joiner.session);
        link.DeliverAll();
    }
    host.session.Leave();
    EXPECT_EQ(host.session.Step(), SessionStep::Leaving);
    link.DeliverAll();
    EXPECT_EQ(joiner.events.log.back(), "left");
    EXPECT_FALSE(joiner.events.broken);
    // The leaver heard the joiner's fleet and found nothing wrong with it.
    EXPECT_EQ(host.session.Step(), SessionStep::Ended);
    EXPECT_FALSE(host.events.broken);
    EXPECT_NE(host.events.log.back(), "left");
}

TEST(Leaving, ALostLinkMidMatchIsNamedAsSuch)
{
    MemoryLinkPair link;
    Side host(link.First(), 1, 1);
    Side joiner(link.Second(), 2, 2);
    host.session.FleetPlaced(host.fleet);
    joiner.session.FleetPlaced(joiner.fleet);
    link.DeliverAll();
    link.InjectEnd(link.First(), LinkEnd::Silent);
    link.DeliverAll();
    EXPECT_EQ(host.events.log.back(), "lost");
    EXPECT_FALSE(host.events.broken);
    EXPECT_EQ(host.session.Step(), SessionStep::Ended);
    // Its end closed in turn, as a socket's would: the joiner hears it too.
    EXPECT_EQ(joiner.events.log.back(), "lost");
}

} // namespace
