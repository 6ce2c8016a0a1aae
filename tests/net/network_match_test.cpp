// Two games playing network matches through an in-memory link, headless and
// deterministic: placing at once, the salvos with their confirmation and
// results, the opponent's turn, the victory on both sides, leaving in every
// way at every stage, a lost link and a broken rule, each leaving the window
// free for a match at one screen.
#include "net_test_access.h"
#include "game_test_access.h"
#include <random>

#include "net_texts.h"
#include "network_fixture.h"
#include "session_fixture.h"

namespace {

// --- Placing ------------------------------------------------------------------

enum class PlacingOrder { HostFirst, JoinerFirst, JoinerBeforeHostsMessageEnds };

const char* NameOf(PlacingOrder order)
{
    switch (order) {
    case PlacingOrder::HostFirst:
        return "HostFirst";
    case PlacingOrder::JoinerFirst:
        return "JoinerFirst";
    case PlacingOrder::JoinerBeforeHostsMessageEnds:
        break;
    }
    return "JoinerBeforeHostsMessageEnds";
}

// A case shows as its name in GoogleTest's messages.
void PrintTo(PlacingOrder order, std::ostream* out)
{
    *out << NameOf(order);
}

class PlacingAtOnce : public NetworkMatchTest, public ::testing::WithParamInterface<PlacingOrder> {};

TEST_P(PlacingAtOnce, TheHostFiresFirstWhoeverFinishesFirst)
{
    Connect();
    EXPECT_TRUE(host.Shows(PlacingMessage(1)));
    EXPECT_TRUE(joiner.Shows(PlacingMessage(2)));
    EXPECT_TRUE(host.port.TimerRunning(TimerId::PlacingMessage));

    const auto place = [this](GameSide& side) {
        WaitOutMessage(side);
        EXPECT_EQ(side.Match().phase, MatchPhase::Placing);
        EXPECT_EQ(side.port.hint, HintPlacing);
        Act(side, ActionKind::Finish);
        Deliver();
    };
    switch (GetParam()) {
    case PlacingOrder::HostFirst:
        place(host);
        EXPECT_TRUE(host.Shows(WaitingForFleetMessage));
        EXPECT_FALSE(host.port.finishVisible);
        Act(host, ActionKind::EndMessage); // a click on it hurries nobody
        EXPECT_TRUE(host.Shows(WaitingForFleetMessage));
        place(joiner);
        break;
    case PlacingOrder::JoinerFirst:
        place(joiner);
        EXPECT_TRUE(joiner.Shows(WaitingForFleetMessage));
        place(host);
        break;
    case PlacingOrder::JoinerBeforeHostsMessageEnds:
        place(joiner);
        EXPECT_TRUE(host.Shows(PlacingMessage(1))) << "the opponent's fleet changes nothing on screen";
        EXPECT_TRUE(host.Match().opponentPlaced);
        place(host);
        break;
    }
    EXPECT_TRUE(host.Shows(TurnMessage(1)));
    EXPECT_TRUE(host.port.TimerRunning(TimerId::TurnMessage));
    EXPECT_TRUE(joiner.Shows(OpponentsTurnMessage));
    EXPECT_FALSE(joiner.port.AnyTimerRunning());
    Act(joiner, ActionKind::EndMessage);
    EXPECT_TRUE(joiner.Shows(OpponentsTurnMessage));
    WaitOutMessage(host);
    EXPECT_EQ(host.Match().phase, MatchPhase::Aiming);
    EXPECT_EQ(host.Match().shotsLeft, FleetDecks);
}

INSTANTIATE_TEST_SUITE_P(Orders, PlacingAtOnce,
                         ::testing::Values(PlacingOrder::HostFirst, PlacingOrder::JoinerFirst,
                                           PlacingOrder::JoinerBeforeHostsMessageEnds),
                         [](const ::testing::TestParamInfo<PlacingOrder>& info) { return std::string(NameOf(info.param)); });

TEST_F(NetworkMatchTest, AMovedFleetIsTheOneShotAt)
{
    Connect();
    WaitOutMessage(joiner);
    const Board before = joiner.Match().boards[2];
    const Cell deck = DeckCells(before).front();
    Act(joiner, ActionKind::PickUp, deck);
    Act(joiner, ActionKind::MoveHeld, deck.x, deck.y + 3);
    Act(joiner, ActionKind::PutDown);
    const Board& after = joiner.Match().boards[2];
    ASSERT_NE(after, before);
    const Cell left = {deck.x, deck.y};
    const Cell moved = DeckCells(after).front();
    ASSERT_EQ(after.grid[left.x][left.y], CellWater);
    Act(joiner, ActionKind::Finish);
    WaitOutMessage(host);
    Act(host, ActionKind::Finish);
    Deliver();
    WaitOutMessage(host);
    Fire(host, {left, moved});
    EXPECT_EQ(host.Match().view[moved.x][moved.y], CellHit);
    EXPECT_EQ(host.Match().view[left.x][left.y], CellMiss);
}

// --- Salvos -------------------------------------------------------------------

TEST_F(NetworkMatchTest, ASalvoIsMarkedConfirmedAndAnsweredAsAtOneScreen)
{
    ToFirstSalvo();
    EXPECT_EQ(host.port.counterCaption, CounterCaption(24));
    EXPECT_TRUE(host.port.finishVisible);
    EXPECT_EQ(host.port.hint, HintAiming);

    const std::vector<Cell> decks = DeckCells(joiner.Match().boards[2]);
    const std::vector<Cell> salvo = {decks[0], decks[1], decks[2], {19, 19}, {19, 0}};
    for (const Cell& cell : salvo)
        Act(host, ActionKind::Mark, cell);
    EXPECT_EQ(host.port.counterCaption, CounterCaption(19));
    host.port.answer = [](const std::string&) { return false; };
    Act(host, ActionKind::Finish);
    EXPECT_EQ(host.port.questions, std::vector<std::string>{AskFire});
    EXPECT_EQ(host.Match().phase, MatchPhase::Aiming) << "No keeps the marks and the counter";
    EXPECT_EQ(invariants::Count(host.Match().view, CellMark), 5);

    host.port.answer = [](const std::string&) { return true; };
    Act(host, ActionKind::Finish);
    EXPECT_EQ(host.Match().awaited, Awaited::Answer);
    EXPECT_EQ(invariants::Count(host.Match().view, CellMark), 5) << "the marks stay until the answer";
    Deliver();

    EXPECT_EQ(host.Match().phase, MatchPhase::Results);
    EXPECT_EQ(invariants::Count(host.Match().view, CellHit), 3);
    EXPECT_EQ(invariants::Count(host.Match().view, CellMiss), 2);
    // The shooter hears where its hits fell, the target where it was hit: the same places.
    const std::string heard = SaidSalvoFell("игрока 1", 3, 2) + ". Попадания: В11, Г11, В18";
    EXPECT_EQ(host.port.said.back(), heard);
    EXPECT_TRUE(host.port.finishVisible);

    // The joiner sees its own fleet with the hits and misses it took, until its turn.
    EXPECT_EQ(joiner.Match().awaited, Awaited::Pass);
    EXPECT_FALSE(joiner.port.messageVisible);
    EXPECT_EQ(joiner.Match().view, joiner.Match().boards[2].grid);
    EXPECT_EQ(invariants::Count(joiner.Match().view, CellHit), 3);
    EXPECT_EQ(invariants::Count(joiner.Match().view, CellMiss), 2);
    EXPECT_EQ(invariants::Count(joiner.Match().view, CellDeck), 21);
    // Then what it waits for.
    ASSERT_GE(joiner.port.said.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(joiner.port.said.end() - 2, joiner.port.said.end()),
              (std::vector<std::string>{heard, FleetAfterTheirSalvo + ". " + WaitingForPass}));

    // By keys the joiner walks its fleet while it waits, and changes nothing.
    const CellGrid taken = joiner.Match().view;
    Act(joiner, ActionKind::CursorStep, {1, 0});
    EXPECT_TRUE(joiner.game.CursorInView()) << "the first key shows the cursor";
    Act(joiner, ActionKind::CursorStep, {1, 0});
    Act(joiner, ActionKind::CursorPress);
    Act(joiner, ActionKind::CursorTurn);
    EXPECT_EQ(joiner.game.Input().cursor.at, (Cell{1, 0}));
    EXPECT_EQ(joiner.Match().view, taken);
    EXPECT_EQ(joiner.Match().awaited, Awaited::Pass);

    Act(host, ActionKind::Finish);
    EXPECT_TRUE(host.Shows(OpponentsTurnMessage));
    EXPECT_EQ(joiner.Match().view, joiner.Match().boards[2].grid) << "still its fleet before the pass arrives";
    Deliver();
    EXPECT_TRUE(joiner.Shows(TurnMessage(2)));
    EXPECT_FALSE(joiner.game.CursorInView()) << "never over a message";
    WaitOutMessage(joiner);
    EXPECT_EQ(joiner.Match().shotsLeft, 21) << "a salvo as large as the intact decks";
    EXPECT_EQ(joiner.Match().view, CellGrid{}) << "nothing of the host's sea is known yet";
}

TEST_F(NetworkMatchTest, ASalvoOfNoShotAtAllStillHandsTheTurnOn)
{
    ToFirstSalvo();
    Fire(host, {});
    EXPECT_EQ(host.port.questions, std::vector<std::string>{AskFire});
    EXPECT_EQ(host.Match().phase, MatchPhase::Results);
    EXPECT_EQ(host.Match().view, CellGrid{});
    PassAndBeginNextTurn(host);
    EXPECT_EQ(joiner.Match().phase, MatchPhase::Aiming);
}

TEST_F(NetworkMatchTest, OneSalvoSinkingTheFleetWinsOnBothSides)
{
    ToFirstSalvo();
    Act(host, ActionKind::Mark, 19, 19); // taken back: the salvo is the fleet exactly
    Act(host, ActionKind::Mark, 19, 19);
    for (const Cell& deck : DeckCells(joiner.Match().boards[2]))
        Act(host, ActionKind::Mark, deck);
    Act(host, ActionKind::Finish);
    EXPECT_TRUE(host.port.questions.empty()) << "every shot marked: nothing asked";
    ASSERT_TRUE(link.DeliverOne()); // the salvo reaches the joiner, which answers and shows its fleet
    ASSERT_TRUE(link.DeliverOne()); // the answer reaches the host
    Check("before the fleets are shown");
    EXPECT_EQ(host.Match().awaited, Awaited::Verdict) << "the victory waits for the loser's fleet";
    EXPECT_FALSE(host.port.messageVisible);
    Deliver();
    for (GameSide* side : {&host, &joiner}) {
        SCOPED_TRACE("player " + std::to_string(side->player));
        EXPECT_TRUE(side->Shows(VictoryMessage(1)));
        EXPECT_EQ(side->Match().phase, MatchPhase::Results);
        EXPECT_FALSE(side->Match().active);
        EXPECT_FALSE(side->port.AnyTimerRunning());
        EXPECT_EQ(invariants::Count(side->Match().view, CellHit), FleetDecks);
        EXPECT_TRUE((side->Match().anotherMatch != AnotherMatch::None));
        EXPECT_FALSE(side->opponent->Over()) << "the link stays for another match";
    }
    // Over: the exit asks nothing, and declines another match.
    Act(joiner, ActionKind::Exit);
    EXPECT_TRUE(joiner.port.questions.empty());
    EXPECT_TRUE(joiner.port.closed);
    EXPECT_TRUE(joiner.opponent->Over());
    Deliver();
    EXPECT_TRUE(host.opponent->Over());
    EXPECT_TRUE(host.Shows(NetOpponentLeft)) << "the other side is told the opponent has gone";
    EXPECT_TRUE(host.Match().Won()) << "the won match stands";
    EXPECT_FALSE((host.Match().anotherMatch != AnotherMatch::None));
    Act(host, ActionKind::AnotherMatch);
    EXPECT_TRUE(host.Shows(NetOpponentLeft)) << "F5 does nothing once the opponent has gone";
}

// Between a decided match and another a side may just close: however its
// connection ends, the other side is told the opponent has gone, and the
// match stands as won or lost, on either side, asked for another or not.
struct ClosedCase {
    const char* name;
    int leftBehind; // the player whose link ends
    LinkEnd how;
    bool askedAgain; // the player left behind had pressed F5
};

void PrintTo(const ClosedCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClosedAfterTheVictory : public NetworkMatchTest, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(ClosedAfterTheVictory, IsTheOpponentGoingAndTheMatchStands)
{
    const ClosedCase& c = GetParam();
    ToFirstSalvo();
    Fire(host, DeckCells(joiner.Match().boards[2]));
    GameSide& side = c.leftBehind == 1 ? host : joiner;
    ASSERT_TRUE(side.Match().Won());
    if (c.askedAgain) {
        Act(side, ActionKind::AnotherMatch);
        ASSERT_TRUE(side.Shows(WaitingForAgainMessage));
    }
    const CellGrid view = side.Match().view;
    const std::size_t saidBefore = side.port.said.size();
    link.InjectEnd(c.leftBehind == 1 ? link.First() : link.Second(), c.how);
    Deliver();
    EXPECT_TRUE(side.Shows(NetOpponentLeft)) << side.port.messageCaption;
    EXPECT_EQ(std::vector<std::string>(side.port.said.begin() + std::ptrdiff_t(saidBefore), side.port.said.end()),
              std::vector<std::string>{NetOpponentLeft});
    EXPECT_TRUE(side.Match().Won());
    EXPECT_EQ(side.Match().currentPlayer, 1) << "the winner stays the winner";
    EXPECT_EQ(side.Match().view, view) << "the last results stay in view";
    EXPECT_EQ(side.Match().anotherMatch, AnotherMatch::None);
    EXPECT_TRUE(side.opponent->Over());
    EXPECT_FALSE(side.port.AnyTimerRunning());
    Act(side, ActionKind::AnotherMatch);
    EXPECT_TRUE(side.Shows(NetOpponentLeft)) << "F5 does nothing once the opponent has gone";
}

INSTANTIATE_TEST_SUITE_P(Table, ClosedAfterTheVictory,
                         ::testing::Values(ClosedCase{"WinnerSeesTheStreamClose", 1, LinkEnd::Closed, false},
                                           ClosedCase{"LoserSeesTheStreamClose", 2, LinkEnd::Closed, false},
                                           ClosedCase{"WinnerHearsSilence", 1, LinkEnd::Silent, false},
                                           ClosedCase{"LoserSeesAFrameCutShort", 2, LinkEnd::Cut, false},
                                           ClosedCase{"LoserWhoAskedForAnother", 2, LinkEnd::Closed, true},
                                           ClosedCase{"WinnerWhoAskedForAnother", 1, LinkEnd::Silent, true}),
                         [](const ::testing::TestParamInfo<ClosedCase>& info) { return std::string(info.param.name); });

// Both sides place fleets drawn from the seed and fire full salvos at random
// untried water, seeded, to the end.
struct MatchLog {
    std::vector<std::string> host, joiner; // every message shown, in order
    int winner = 0;
    int salvos = 0;
    friend bool operator==(const MatchLog&, const MatchLog&) = default;
};

// `connected`: the sides are in a match already, their fleets yet to place.
MatchLog PlayWholeMatch(NetworkPair& pair, std::uint32_t seed, bool connected = false)
{
    std::mt19937 random(seed);
    MatchLog log;
    const auto note = [&pair, &log] {
        for (auto [side, into] : {std::pair{&pair.host, &log.host}, std::pair{&pair.joiner, &log.joiner}})
            if (side->port.messageVisible && (into->empty() || into->back() != side->port.messageCaption))
                into->push_back(side->port.messageCaption);
    };
    // Both place fleets of their own seeds; the joiner happens to finish first.
    if (!connected)
        pair.Connect();
    for (auto [side, fleet] : {std::pair{&pair.joiner, SeededFleet(seed + 1000)}, std::pair{&pair.host, SeededFleet(seed)}}) {
        pair.WaitOutMessage(*side);
        MatchState& placing = GameTestAccess::State(side->game);
        placing.boards[placing.localPlayer] = fleet;
        placing.view = fleet.grid;
        pair.Act(*side, ActionKind::Finish);
        pair.Deliver();
    }
    GameSide* shooter = pair.host.Match().localPlayer == 1 ? &pair.host : &pair.joiner;
    pair.WaitOutMessage(*shooter);
    EXPECT_EQ(shooter->Match().phase, MatchPhase::Aiming);
    EXPECT_TRUE(pair.Other(*shooter).Shows(OpponentsTurnMessage));
    for (; log.salvos < 400 && shooter->Match().active; ++log.salvos) {
        note();
        std::vector<Cell> untried;
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y)
                if (shooter->Match().view[x][y] == CellWater)
                    untried.push_back({x, y});
        std::shuffle(untried.begin(), untried.end(), random);
        untried.resize(std::min<std::size_t>(untried.size(), shooter->Match().shotsLeft));
        pair.Fire(*shooter, untried);
        note();
        if (!shooter->Match().active)
            break;
        EXPECT_EQ(pair.Other(*shooter).Match().awaited, Awaited::Pass);
        pair.PassAndBeginNextTurn(*shooter);
        shooter = &pair.Other(*shooter);
        EXPECT_EQ(shooter->Match().phase, MatchPhase::Aiming);
    }
    note();
    log.winner = pair.host.Match().currentPlayer;
    return log;
}

class WholeMatch : public NetworkMatchTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(WholeMatch, IsPlayedToOneVictoryBothSidesAgreeOn)
{
    const MatchLog log = PlayWholeMatch(*this, GetParam());
    ASSERT_FALSE(host.Match().active);
    EXPECT_LT(log.salvos, 400);
    for (GameSide* side : {&host, &joiner}) {
        EXPECT_TRUE(side->Shows(VictoryMessage(log.winner))) << side->port.messageCaption;
        EXPECT_EQ(side->Match().currentPlayer, log.winner);
    }
    const GameSide& loser = log.winner == 1 ? joiner : host;
    const GameSide& winner = log.winner == 1 ? host : joiner;
    EXPECT_EQ(CountIntactDecks(loser.Match().boards[loser.player]), 0);
    EXPECT_GT(CountIntactDecks(winner.Match().boards[winner.player]), 0);
    for (const auto& messages : {log.host, log.joiner})
        for (const std::string& message : messages)
            EXPECT_EQ(message.find(NetRulesBrokenPrefix), std::string::npos) << "an honest game accused: " << message;

    // Each session has seen the other's sea as it was shot, and as its fleet lies.
    const MatchSession& hostSession = NetTestAccess::Session(*host.opponent);
    const MatchSession& joinerSession = NetTestAccess::Session(*joiner.opponent);
    EXPECT_EQ(NetTestAccess::Session(*winner.opponent).TheirIntactDecks(), 0);
    EXPECT_EQ(NetTestAccess::TheirsOpened(hostSession), NetTestAccess::OursOpened(joinerSession));
    EXPECT_EQ(NetTestAccess::TheirsOpened(joinerSession), NetTestAccess::OursOpened(hostSession));
    const Board& joinerFleet = joiner.Match().boards[2];
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) {
            const std::uint8_t seen = NetTestAccess::TheirsOpened(hostSession)[x][y];
            const std::uint8_t own = joinerFleet.grid[x][y];
            EXPECT_TRUE(seen == CellWater || (seen == CellHit) == (own == CellDeck || own == CellHit)) << x << "," << y;
        }
    // The link stays open for another match.
    EXPECT_EQ(hostSession.Step(), SessionStep::Decided);
    EXPECT_EQ(joinerSession.Step(), SessionStep::Decided);
    EXPECT_FALSE(link.First().Closed() || link.Second().Closed());
}

TEST_F(NetworkMatchTest, AnotherMatchFollowsF5OnBothSidesWithTheCoinTossedAnew)
{
    // The host's second half of the coin makes the joiner player 1.
    host.coin = [tosses = 0]() mutable {
        Coin coin{};
        coin[0] = std::uint8_t(tosses++);
        return coin;
    };
    const MatchLog first = PlayWholeMatch(*this, 7);
    ASSERT_FALSE(host.Match().active);
    Act(joiner, ActionKind::AnotherMatch);
    Deliver();
    EXPECT_TRUE(joiner.Shows(WaitingForAgainMessage));
    EXPECT_TRUE(host.Shows(OpponentOffersAgainMessage("F5")));
    EXPECT_FALSE(host.Match().active);
    Act(host, ActionKind::AnotherMatch);
    Deliver();
    for (GameSide* side : {&host, &joiner}) {
        SCOPED_TRACE("player " + std::to_string(side->player));
        EXPECT_TRUE(side->Match().active);
        EXPECT_FALSE((side->Match().anotherMatch != AnotherMatch::None));
        EXPECT_EQ(side->Match().localPlayer, 3 - side->player) << "the coin tossed anew";
        EXPECT_TRUE(side->Shows(PlacingMessage(3 - side->player)));
    }
    const MatchLog second = PlayWholeMatch(*this, 8, true);
    for (GameSide* side : {&host, &joiner})
        EXPECT_TRUE(side->Shows(VictoryMessage(second.winner)));
    for (const auto& messages : {second.host, second.joiner})
        for (const std::string& message : messages)
            EXPECT_EQ(message.find(NetRulesBrokenPrefix), std::string::npos) << "an honest game accused: " << message;
    EXPECT_NE(first.host, second.host);
}

TEST_P(WholeMatch, ReplaysExactlyWithTheSameSeedWhateverTheComputersSettings)
{
    const MatchLog first = PlayWholeMatch(*this, GetParam());
    NetworkPair again;
    // The computer's options play no part: neither its level nor its delay.
    again.host.game.SetLevel(SkillLevel::Child);
    again.joiner.game.SetShotDelay(MinShotDelayMs);
    const MatchLog second = PlayWholeMatch(again, GetParam());
    EXPECT_EQ(first, second);
    EXPECT_EQ(host.port.ticks, again.host.port.ticks);
    EXPECT_EQ(joiner.port.ticks, again.joiner.port.ticks);
    EXPECT_EQ(host.port.said, again.host.port.said);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeMatch, ::testing::Values(1u, 2u, 3u, 7u, 42u, 2024u, 65535u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

// --- Leaving ------------------------------------------------------------------

enum class Way { Exit, OnePlayer, TwoPlayers, CloseBox };
enum class Moment { Placing, WaitingForFleet, Aiming, AwaitingAnswer, Results, OpponentsTurn, UnderFire };

struct LeaveCase {
    const char* name;
    Way way;
    Moment moment;
};

void PrintTo(const LeaveCase& leave, std::ostream* out)
{
    *out << leave.name;
}

class Leaving : public NetworkMatchTest, public ::testing::WithParamInterface<LeaveCase> {
protected:
    // Brings the match to the moment; returns the side that is to leave.
    GameSide& Reach(Moment moment)
    {
        Connect();
        WaitOutMessage(host);
        if (moment == Moment::Placing)
            return host;
        Act(host, ActionKind::Finish);
        if (moment == Moment::WaitingForFleet)
            return host;
        WaitOutMessage(joiner);
        Act(joiner, ActionKind::Finish);
        Deliver();
        WaitOutMessage(host);
        if (moment == Moment::OpponentsTurn)
            return joiner;
        Act(host, ActionKind::Mark, 0, 0);
        if (moment == Moment::Aiming)
            return host;
        Fire(host, {});
        if (moment == Moment::UnderFire)
            return joiner;
        if (moment == Moment::Results)
            return host;
        // Awaiting the answer: fired, but nothing delivered yet.
        PassAndBeginNextTurn(host);
        joiner.port.answer = [](const std::string&) { return true; };
        Act(joiner, ActionKind::Finish);
        joiner.port.answer = nullptr;
        return joiner;
    }

    void Leave(GameSide& side, Way way, bool yes)
    {
        side.port.answer = [yes](const std::string&) { return yes; };
        switch (way) {
        case Way::Exit:
            Act(side, ActionKind::Exit);
            break;
        case Way::OnePlayer:
            Act(side, ActionKind::StartOnePlayer);
            break;
        case Way::TwoPlayers:
            Act(side, ActionKind::StartTwoPlayers);
            break;
        case Way::CloseBox:
            if (side.game.CloseRequested())
                side.port.CloseMainWindow();
            Check("after the close box");
            break;
        }
        side.port.answer = nullptr;
    }
};

TEST_P(Leaving, AsksFirstThenTheOtherSideSeesTheOpponentLeft)
{
    const LeaveCase c = GetParam();
    GameSide& leaver = Reach(c.moment);
    GameSide& stayer = Other(leaver);
    leaver.port.questions.clear(); // the fire box on the way
    const MatchState before = leaver.Match();
    Leave(leaver, c.way, false);
    const std::string question = c.way == Way::OnePlayer || c.way == Way::TwoPlayers ? AskNewGame : AskExit;
    EXPECT_EQ(leaver.port.questions, std::vector<std::string>{question});
    EXPECT_EQ(leaver.Match(), before) << "No leaves the match as it was";
    EXPECT_FALSE(leaver.port.closed);
    EXPECT_TRUE(stayer.Match().active);

    leaver.port.questions.clear();
    Leave(leaver, c.way, true);
    EXPECT_EQ(leaver.port.questions, std::vector<std::string>{question});
    if (c.way == Way::Exit || c.way == Way::CloseBox) {
        EXPECT_TRUE(leaver.port.closed);
    } else {
        EXPECT_TRUE(leaver.Shows(PlacingMessage(1)));
        EXPECT_FALSE(invariants::PlaysAcrossNetwork(leaver.Match()));
        EXPECT_EQ((leaver.Match().opponent.name == ComputerName), c.way == Way::OnePlayer);
    }
    Deliver();
    EXPECT_TRUE(stayer.Shows(NetOpponentLeft));
    EXPECT_FALSE(stayer.Match().active);
    EXPECT_FALSE(stayer.port.AnyTimerRunning());
    EXPECT_FALSE(stayer.port.finishVisible);
    EXPECT_FALSE(stayer.port.counterVisible);

    // The window is free: a match at one screen begins unasked and is played as ever.
    const std::size_t asked = stayer.port.questions.size();
    Act(stayer, ActionKind::StartOnePlayer);
    EXPECT_EQ(stayer.port.questions.size(), asked);
    EXPECT_TRUE(stayer.Shows(PlacingMessage(1)));
    WaitOutMessage(stayer);
    Act(stayer, ActionKind::Finish);
    WaitOutMessage(stayer);
    EXPECT_EQ(stayer.Match().phase, MatchPhase::Aiming);
    EXPECT_TRUE((stayer.Match().opponent.name == ComputerName));
}

std::vector<LeaveCase> LeaveCases()
{
    struct WayName {
        Way way;
        const char* name;
    };
    struct MomentName {
        Moment moment;
        const char* name;
    };
    static const WayName ways[] = {{Way::Exit, "Exit"}, {Way::OnePlayer, "OnePlayer"}, {Way::TwoPlayers, "TwoPlayers"},
                                   {Way::CloseBox, "CloseBox"}};
    static const MomentName moments[] = {{Moment::Placing, "Placing"},
                                         {Moment::WaitingForFleet, "WaitingForFleet"},
                                         {Moment::Aiming, "Aiming"},
                                         {Moment::AwaitingAnswer, "AwaitingAnswer"},
                                         {Moment::Results, "Results"},
                                         {Moment::OpponentsTurn, "OpponentsTurn"},
                                         {Moment::UnderFire, "UnderFire"}};
    static std::vector<std::string> names;
    std::vector<LeaveCase> cases;
    names.reserve(std::size(ways) * std::size(moments));
    for (const WayName& way : ways)
        for (const MomentName& moment : moments) {
            names.push_back(std::string(way.name) + "While" + moment.name);
            cases.push_back({names.back().c_str(), way.way, moment.moment});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, Leaving, ::testing::ValuesIn(LeaveCases()),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(NetworkMatchTest, TheCloseBoxOfAMatchAtOneScreenStillClosesUnasked)
{
    Act(host, ActionKind::StartTwoPlayers);
    EXPECT_TRUE(host.game.CloseRequested());
    EXPECT_TRUE(host.port.questions.empty());
}

TEST_F(NetworkMatchTest, AfterAVictoryTheWindowClosesUnasked)
{
    ToFirstSalvo();
    Fire(host, DeckCells(joiner.Match().boards[2]));
    ASSERT_FALSE(host.Match().active);
    EXPECT_TRUE(host.game.CloseRequested());
    EXPECT_TRUE(host.port.questions.empty());
}

// While a box stands, its nested loop takes network events too.
TEST_F(NetworkMatchTest, TheOpponentLeavingWhileTheFireBoxStandsFiresNothing)
{
    ToFirstSalvo();
    Act(host, ActionKind::Mark, 3, 3);
    host.port.answer = [this](const std::string&) {
        joiner.port.answer = [](const std::string&) { return true; };
        joiner.game.Perform({ActionKind::Exit});
        Deliver();
        return true;
    };
    Act(host, ActionKind::Finish);
    EXPECT_TRUE(joiner.port.closed);
    EXPECT_TRUE(host.Shows(NetOpponentLeft));
    EXPECT_EQ(host.Match().phase, MatchPhase::Message);
    host.port.answer = nullptr;
    Act(host, ActionKind::Exit);
    EXPECT_TRUE(host.port.closed) << "no match under way: the exit asks nothing more";
    EXPECT_EQ(host.port.questions.size(), 1u);
}

TEST_F(NetworkMatchTest, TheOpponentLeavingWhileTheExitBoxStandsStillClosesOnYes)
{
    ToFirstSalvo();
    joiner.port.answer = [this](const std::string&) {
        host.port.answer = [](const std::string&) { return true; };
        host.game.Perform({ActionKind::StartOnePlayer});
        Deliver();
        return true;
    };
    Act(joiner, ActionKind::Exit);
    EXPECT_TRUE(joiner.port.closed);
    EXPECT_TRUE((host.Match().opponent.name == ComputerName));
    EXPECT_TRUE(host.Match().active);
}

// --- Ending early ------------------------------------------------------------

struct EndCase {
    const char* name;
    std::function<void(NetworkMatchTest&)> end; // done to the host's link
    std::string message;                        // what the host then shows
};

void PrintTo(const EndCase& end, std::ostream* out)
{
    *out << end.name;
}

class EndingEarly : public NetworkMatchTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndingEarly, EndsTheMatchWithAMessageAndLeavesTheWindowUsable)
{
    ToFirstSalvo();
    Fire(host, {{0, 0}});
    GetParam().end(*this);
    Deliver();
    EXPECT_TRUE(host.Shows(GetParam().message)) << host.port.messageCaption;
    EXPECT_EQ(host.Match().phase, MatchPhase::Message);
    EXPECT_FALSE(host.Match().active);
    EXPECT_FALSE(host.port.AnyTimerRunning());
    EXPECT_FALSE(host.port.finishVisible);
    Act(host, ActionKind::EndMessage);
    Act(host, ActionKind::Finish);
    Act(host, ActionKind::Mark, 5, 5);
    EXPECT_TRUE(host.Shows(GetParam().message)) << "nothing ends it but a new match or the exit";

    // A match at one screen, with the computer shooting at its own delay.
    host.game.SetShotDelay(1);
    const std::size_t asked = host.port.questions.size();
    Act(host, ActionKind::StartOnePlayer);
    EXPECT_EQ(host.port.questions.size(), asked);
    WaitOutMessage(host);
    Act(host, ActionKind::Finish);
    WaitOutMessage(host);
    Fire(host, {});
    Act(host, ActionKind::Finish);
    WaitOutMessage(host);
    EXPECT_TRUE(host.port.TimerRunning(TimerId::ComputerShot));
    EXPECT_EQ(host.port.TimerInterval(TimerId::ComputerShot), 1u);
}

std::vector<EndCase> EndCases()
{
    return {
        {"Silence", [](NetworkMatchTest& t) { t.link.InjectEnd(t.link.First(), LinkEnd::Silent); }, NetConnectionLost},
        {"StreamClosed", [](NetworkMatchTest& t) { t.link.InjectEnd(t.link.First(), LinkEnd::Closed); },
         NetConnectionLost},
        {"OpponentDropsTheLink", [](NetworkMatchTest& t) { t.joiner.opponent.reset(); }, NetConnectionLost},
        {"Garbage",
         [](NetworkMatchTest& t) { t.link.InjectBytes(t.link.First(), QByteArray::fromHex("00000003ffffff")); },
         NetRulesBroken(Violation::BadMessage)},
    };
}

INSTANTIATE_TEST_SUITE_P(Table, EndingEarly, ::testing::ValuesIn(EndCases()),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(NetworkMatchTest, TheOtherSideOfALostLinkIsToldAsWell)
{
    ToFirstSalvo();
    link.InjectEnd(link.First(), LinkEnd::Silent);
    Deliver();
    EXPECT_TRUE(host.Shows(NetConnectionLost));
    EXPECT_TRUE(joiner.Shows(NetConnectionLost));
}

} // namespace
