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
        : session(end, RoleOf(player), events, HostFirstCoin), fleet(SeededFleet(seed)), player(seed * 7 + 1)
    {
    }
    RecordingObserver events;
    ObservedSession session;
    Board fleet;
    HonestPlayer player;
};

TEST(HonestMatch, TheTurnsAlternateAndTheHostFiresFirst)
{
    MemoryLinkPair link;
    Side host(link.First(), 1, 5);
    Side joiner(link.Second(), 2, 6);
    link.DeliverAll(); // the coin
    host.session.FleetPlaced(host.fleet);
    joiner.session.FleetPlaced(joiner.fleet);
    link.DeliverAll();
    EXPECT_FALSE(joiner.session.Fire({Cell{0, 0}}));
    ASSERT_TRUE(host.session.Fire({Cell{0, 0}, Cell{19, 19}}));
    EXPECT_FALSE(host.session.Fire({Cell{1, 1}}));
    link.DeliverAll();
    EXPECT_EQ(joiner.events.log, (std::vector<std::string>{"tossed", "placed", "fired"}));
    EXPECT_EQ(host.events.log, (std::vector<std::string>{"tossed", "placed", "answered"}));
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
    Side host(link.First(), 1, 3);
    Side joiner(link.Second(), 2, 4);
    link.DeliverAll(); // the coin
    Board board = host.fleet;
    board.grid[0][0] = board.grid[0][0] == CellDeck ? CellWater : CellDeck;
    EXPECT_FALSE(host.session.FleetPlaced(board));
    EXPECT_TRUE(link.Idle());
}

TEST(Leaving, DuringPlacingEndsTheMatchWithNothingToReveal)
{
    MemoryLinkPair link;
    Side host(link.First(), 1, 1);
    Side joiner(link.Second(), 2, 2);
    link.DeliverAll(); // the coin
    joiner.session.Leave();
    link.DeliverAll();
    EXPECT_EQ(host.events.log, (std::vector<std::string>{"tossed", "left"}));
    EXPECT_EQ(host.session.Step(), SessionStep::Ended);
    EXPECT_EQ(joiner.session.Step(), SessionStep::Ended);
}

TEST(Leaving, MidMatchBothFleetsAreShownAndChecked)
{
    MemoryLinkPair link;
    Side host(link.First(), 1, 11);
    Side joiner(link.Second(), 2, 12);
    link.DeliverAll(); // the coin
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
    link.DeliverAll(); // the coin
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

namespace {

// Two honest sides with the system's coin, `count` times: who is player 1.
TEST(Coin, IsFairAndBothSidesAgreeOnIt)
{
    constexpr int Tosses = 2000;
    int hostFirst = 0;
    for (int toss = 0; toss < Tosses; ++toss) {
        MemoryLinkPair link;
        RecordingObserver hostEvents, joinerEvents;
        ObservedSession host(link.First(), Role::Host, hostEvents);
        ObservedSession joiner(link.Second(), Role::Joiner, joinerEvents);
        link.DeliverAll();
        ASSERT_EQ(hostEvents.player + joinerEvents.player, 3) << "toss " << toss;
        ASSERT_EQ(host.Step(), SessionStep::Placing);
        hostFirst += hostEvents.player == 1;
    }
    const double share = double(hostFirst) / Tosses;
    std::printf("%d tosses: the host player 1 in %d (%.1f %%), the joiner in %d\n", Tosses, hostFirst, 100 * share,
                Tosses - hostFirst);
    EXPECT_GE(share, 0.45);
    EXPECT_LE(share, 0.55);
}

// A match played to its end: both see it decided, and one of them won.
void PlayToTheEnd(MemoryLinkPair& link, Side& a, Side& b)
{
    for (int turn = 0; turn < 400 && !(a.session.Step() == SessionStep::Decided && b.session.Step() == SessionStep::Decided); ++turn) {
        a.player.Move(a.session);
        b.player.Move(b.session);
        link.DeliverAll();
    }
    ASSERT_EQ(a.session.Step(), SessionStep::Decided);
    ASSERT_EQ(b.session.Step(), SessionStep::Decided);
    ASSERT_NE(*a.events.won, *b.events.won);
}

// The coin tossed, both fleets placed, and the match played to its end.
void PlaceAndPlayToTheEnd(MemoryLinkPair& link, Side& host, Side& joiner)
{
    link.DeliverAll();
    for (Side* side : {&host, &joiner})
        ASSERT_TRUE(side->session.FleetPlaced(side->fleet));
    link.DeliverAll();
    PlayToTheEnd(link, host, joiner);
}

// A match to its end, then another over the same link: a fresh coin, fresh
// commitments, and the checks of the first match forgotten.
TEST(AnotherMatch, FollowsWhenBothAskAndTossesAnew)
{
    MemoryLinkPair link;
    Side host(link.First(), 1, 21);
    Side joiner(link.Second(), 2, 22);
    PlaceAndPlayToTheEnd(link, host, joiner);
    EXPECT_FALSE(host.session.Fire({Cell{0, 0}}));
    ASSERT_TRUE(joiner.session.AskAgain());
    EXPECT_FALSE(joiner.session.AskAgain());
    link.DeliverAll();
    EXPECT_EQ(host.events.log.back(), "again");
    EXPECT_EQ(host.session.Step(), SessionStep::Decided);
    ASSERT_TRUE(host.session.AskAgain());
    link.DeliverAll();
    for (Side* side : {&host, &joiner}) {
        EXPECT_EQ(side->events.log.back(), "tossed");
        EXPECT_EQ(side->session.Step(), SessionStep::Placing);
        EXPECT_EQ(side->session.OurIntactDecks(), FleetDecks);
        EXPECT_EQ(side->session.TheirIntactDecks(), FleetDecks);
    }
    // Other fleets this time: the first match's digests no longer hold.
    host.fleet = SeededFleet(23);
    joiner.fleet = SeededFleet(24);
    for (Side* side : {&host, &joiner})
        ASSERT_TRUE(side->session.FleetPlaced(side->fleet));
    link.DeliverAll();
    PlayToTheEnd(link, host, joiner);
    EXPECT_FALSE(host.events.broken);
    EXPECT_FALSE(joiner.events.broken);
}

TEST(AnotherMatch, DeclinedByLeavingEndsBothSides)
{
    MemoryLinkPair link;
    Side host(link.First(), 1, 31);
    Side joiner(link.Second(), 2, 32);
    PlaceAndPlayToTheEnd(link, host, joiner);
    ASSERT_TRUE(host.session.AskAgain());
    joiner.session.Leave();
    link.DeliverAll();
    EXPECT_EQ(host.events.log.back(), "left");
    EXPECT_FALSE(host.events.broken);
    EXPECT_EQ(host.session.Step(), SessionStep::Ended);
    EXPECT_EQ(joiner.session.Step(), SessionStep::Ended);
    EXPECT_TRUE(link.First().Closed());
}

} // namespace
