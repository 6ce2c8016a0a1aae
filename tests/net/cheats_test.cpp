// Peers that cheat or break the protocol, one table: an honest session
// against a scripted peer that speaks the wire directly, each lie caught
// with its own reason; and the honest twin of the cases at the reveal.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "net_test_access.h"
#include "fleet_check.h"
#include "session_fixture.h"

namespace {

// An honest session, the host when `player` is 1, else the joiner, against a
// scripted peer with any board. A fair toss makes the host player 1.
struct Cheat {
    Cheat(int player, const Board& peerBoard)
        : honestFleet(SeededFleet(77)), session(link.First(), RoleOf(player), events, HostFirstCoin),
          peer(link.Second(), peerBoard, RoleOf(3 - player)), peerBoard(peerBoard)
    {
    }
    void Deliver() { link.DeliverAll(); }
    void TossFairly()
    {
        peer.CommitCoin(Coin{});
        Deliver();
        peer.OpenCoin(Coin{});
        Deliver();
        ASSERT_EQ(events.log, std::vector<std::string>{"tossed"});
    }
    const Coin& HonestCoin() const
    {
        for (const Message& m : peer.inbox)
            if (const auto* open = std::get_if<CoinOpenMessage>(&m))
                return open->coin;
        static const Coin none{};
        return none;
    }
    void BothPlace()
    {
        peer.Commit();
        ASSERT_TRUE(session.FleetPlaced(honestFleet));
        Deliver();
    }
    // The honest host fires an empty salvo, which leaves the peer its whole
    // salvo; the peer answers and the turn goes to it.
    void HostFiresNothing()
    {
        ASSERT_TRUE(session.Fire({}));
        Deliver();
        peer.Send(peer.HonestAnswer());
        Deliver();
        ASSERT_TRUE(session.PassTurn());
        Deliver();
    }
    // The peer sinks the honest fleet in one salvo; the honest side reveals
    // and waits for the peer's fleet.
    void PeerSinksHost()
    {
        BothPlace();
        HostFiresNothing();
        peer.Send(SalvoMessage{DecksOf(honestFleet)});
        Deliver();
        ASSERT_EQ(session.Step(), SessionStep::Revealing);
    }

    MemoryLinkPair link;
    RecordingObserver events;
    Board honestFleet;
    ObservedSession session;
    ScriptedPeer peer;
    Board peerBoard;
};

Board FleetOf(std::vector<ShipPlace> ships)
{
    Board board;
    for (std::uint8_t s = 1; s <= ships.size(); ++s) {
        board.ships[s] = ships[s - 1];
        StampShip(board, s);
    }
    return board;
}

Board DefaultFleet()
{
    Board board;
    PlaceDefaultFleet(board);
    return board;
}

std::vector<ShipPlace> ShipsOf(const Board& board)
{
    return {board.ships.items.begin(), board.ships.items.end()};
}

Board TouchingFleet()
{
    std::vector<ShipPlace> ships = ShipsOf(DefaultFleet());
    ships[5] = MakeShipPlace(10, 15, 0); // beside ship 5, which ends at (9, 15)
    return FleetOf(ships);
}

// The default fleet with ship 5 bent into an L: still 24 decks, still six groups.
Board BentFleet()
{
    Board board = DefaultFleet();
    board.grid[9][15] = CellWater;
    board.grid[8][16] = CellDeck;
    return board;
}

Board FiveShips()
{
    std::vector<ShipPlace> ships = ShipsOf(DefaultFleet());
    ships.pop_back();
    Board board = FleetOf(ships);
    board.ships = DefaultFleet().ships; // the sixth is named but never stamped
    return board;
}

struct CheatCase {
    const char* name;
    int player;
    Board peerBoard;
    std::function<void(Cheat&)> play;
    Violation expected;
    bool tossFirst = true; // the coin tossed fairly before the play begins
};

Opening Flipped(Opening opening)
{
    opening.content ^= 1;
    return opening;
}

std::vector<CheatCase> CheatCases()
{
    const Board fair = SeededFleet(99);
    const auto firstDeck = [](const Cheat& c) { return CellOf(DecksOf(c.peerBoard).front()); };
    const auto firstWater = [](const Cheat& c) {
        for (int i = 0; i < CellCount; ++i)
            if (ContentAt(c.peerBoard, CellIndex(i)) == ContentWater)
                return CellOf(CellIndex(i));
        return Cell{};
    };
    return {
        {"a hit answered as a miss", 1, fair,
         [=](Cheat& c) {
             c.BothPlace();
             c.session.Fire({firstDeck(c)});
             c.Deliver();
             c.peer.Send(AnswerMessage{{Flipped(c.peer.Open(IndexOf(firstDeck(c))))}});
         },
         Violation::FalseAnswer},
        {"a miss answered as a hit", 1, fair,
         [=](Cheat& c) {
             c.BothPlace();
             c.session.Fire({firstWater(c)});
             c.Deliver();
             c.peer.Send(AnswerMessage{{Flipped(c.peer.Open(IndexOf(firstWater(c))))}});
         },
         Violation::FalseAnswer},
        {"a cell opened with a wrong salt", 1, fair,
         [=](Cheat& c) {
             c.BothPlace();
             c.session.Fire({firstWater(c)});
             c.Deliver();
             Opening opening = c.peer.Open(IndexOf(firstWater(c)));
             opening.salt[0] ^= 1;
             c.peer.Send(AnswerMessage{{opening}});
         },
         Violation::FalseAnswer},
        {"an answer for other cells", 1, fair,
         [=](Cheat& c) {
             c.BothPlace();
             c.session.Fire({firstDeck(c)});
             c.Deliver();
             c.peer.Send(AnswerMessage{{c.peer.Open(IndexOf(firstWater(c)))}});
         },
         Violation::WrongCellsOpened},
        {"an answer that opens fewer cells than were shot", 1, fair,
         [=](Cheat& c) {
             c.BothPlace();
             c.session.Fire({firstDeck(c), firstWater(c)});
             c.Deliver();
             c.peer.Send(AnswerMessage{{c.peer.Open(IndexOf(firstDeck(c)))}});
         },
         Violation::WrongCellsOpened},
        {"a salvo larger than the shooter's intact decks", 1, fair,
         [=](Cheat& c) {
             c.BothPlace();
             c.session.Fire({firstDeck(c)}); // one deck of the peer is gone: 23 shots left to it
             c.Deliver();
             c.peer.Send(c.peer.HonestAnswer());
             c.Deliver();
             c.session.PassTurn();
             c.Deliver();
             std::vector<CellIndex> salvo;
             for (CellIndex i = 0; i < MaxSalvoSize; ++i)
                 salvo.push_back(i);
             c.peer.Send(SalvoMessage{salvo});
         },
         Violation::SalvoTooBig},
        {"a cell shot twice in one salvo", 2, fair,
         [](Cheat& c) {
             c.BothPlace();
             c.peer.Send(SalvoMessage{{7, 7}});
         },
         Violation::RepeatedShot},
        {"a cell missed before shot again in a later salvo", 2, fair,
         [](Cheat& c) {
             c.BothPlace();
             CellIndex water = 0;
             while (ContentAt(c.honestFleet, water) != ContentWater)
                 ++water;
             c.peer.Send(SalvoMessage{{water}});
             c.Deliver();
             ASSERT_EQ(NetTestAccess::OursOpened(c.session)[CellOf(water).x][CellOf(water).y], CellMiss);
             c.peer.Send(PassMessage{});
             c.Deliver();
             ASSERT_TRUE(c.session.Fire({}));
             c.Deliver();
             c.peer.Send(c.peer.HonestAnswer());
             c.Deliver();
             ASSERT_TRUE(c.session.PassTurn());
             c.Deliver();
             c.peer.Send(SalvoMessage{{water}});
         },
         Violation::RepeatedShot},
        {"touching ships at the reveal", 1, TouchingFleet(),
         [](Cheat& c) {
             c.PeerSinksHost();
             c.peer.Send(c.peer.Reveal());
         },
         Violation::ShipsTouch},
        {"a ship of a wrong shape at the reveal", 1, BentFleet(),
         [](Cheat& c) {
             c.PeerSinksHost();
             RevealMessage reveal = c.peer.Reveal(); // the unbent placements
             c.peer.Send(reveal);
         },
         Violation::WrongShape},
        {"five ships at the reveal", 1, FiveShips(),
         [](Cheat& c) {
             c.PeerSinksHost();
             RevealMessage reveal = c.peer.Reveal();
             reveal.ships.pop_back();
             c.peer.Send(reveal);
         },
         Violation::WrongShipCount},
        {"five ships committed, six revealed", 1, FiveShips(),
         [](Cheat& c) {
             c.PeerSinksHost();
             c.peer.Send(c.peer.Reveal());
         },
         Violation::WrongShipCount},
        {"another legal fleet revealed", 1, fair,
         [](Cheat& c) {
             c.PeerSinksHost();
             RevealMessage reveal = c.peer.Reveal();
             reveal.ships = ShipsOf(SeededFleet(100));
             c.peer.Send(reveal);
         },
         Violation::RevealMismatch},
        {"a ship past the edge at the reveal", 1, fair,
         [](Cheat& c) {
             c.PeerSinksHost();
             RevealMessage reveal = c.peer.Reveal();
             reveal.ships[1] = MakeShipPlace(18, 0, 0);
             c.peer.Send(reveal);
         },
         Violation::ShipOffBoard},
        {"a leave instead of the reveal at the end", 1, fair,
         [](Cheat& c) {
             c.PeerSinksHost();
             c.peer.Send(LeaveMessage{});
         },
         Violation::RefusedReveal},
        {"keepalives instead of the reveal at the end", 1, fair,
         [](Cheat& c) {
             c.PeerSinksHost();
             for (int i = 0; i <= RevealKeepaliveAllowance; ++i)
                 c.peer.Send(KeepaliveMessage{});
         },
         Violation::RefusedReveal},
        {"the link closed instead of the reveal at the end", 1, fair,
         [](Cheat& c) {
             c.PeerSinksHost();
             c.link.Second().Close();
         },
         Violation::RefusedReveal},
        {"a leave after placing without the reveal", 2, fair,
         [](Cheat& c) {
             c.BothPlace();
             c.peer.Send(LeaveMessage{});
         },
         Violation::RefusedReveal},
        {"a leave that shows another fleet than the committed", 2, fair,
         [](Cheat& c) {
             c.BothPlace();
             LeaveMessage leave = c.peer.LeaveShowingFleet();
             leave.reveal->ships = ShipsOf(SeededFleet(100));
             c.peer.Send(leave);
         },
         Violation::RevealMismatch},
        {"a leave that shows a fleet never committed", 2, fair,
         [](Cheat& c) { c.peer.Send(c.peer.LeaveShowingFleet()); },
         Violation::OutOfTurn},
        {"a fleet shown as won after a salvo that sank nothing", 2, fair,
         [](Cheat& c) {
             c.BothPlace();
             c.peer.Send(SalvoMessage{{0, 1, 2}});
             c.Deliver();
             ASSERT_EQ(c.session.Step(), SessionStep::TheirResults);
             c.peer.Send(c.peer.Reveal());
         },
         Violation::FalseVictory},
        {"a fleet shown as won while the other side aims", 1, fair,
         [](Cheat& c) {
             c.BothPlace();
             c.peer.Send(c.peer.Reveal());
         },
         Violation::FalseVictory},
        {"a coin opened to other bytes than its digest", 1, fair,
         [](Cheat& c) {
             c.peer.CommitCoin(Coin{});
             c.Deliver();
             Coin other{};
             other[0] = 1; // the other player first
             c.peer.OpenCoin(other);
         },
         Violation::CoinMismatch, false},
        {"the other side's digest sent back, then its half", 2, fair,
         [](Cheat& c) {
             // The host's half and digest as its own: the halves would cancel.
             c.Deliver();
             const auto* digest = std::get_if<CoinCommitMessage>(&c.peer.inbox.at(0));
             ASSERT_NE(digest, nullptr);
             c.peer.Send(*digest);
             c.Deliver();
             c.peer.OpenCoin(c.HonestCoin());
         },
         Violation::CoinMismatch, false},
        {"keepalives instead of the coin's half", 1, fair,
         [](Cheat& c) {
             c.peer.CommitCoin(Coin{});
             c.Deliver();
             for (int i = 0; i <= RevealKeepaliveAllowance; ++i)
                 c.peer.Send(KeepaliveMessage{});
         },
         Violation::CoinNotOpened, false},
        {"the link closed once the other half is seen", 2, fair,
         [](Cheat& c) {
             c.peer.CommitCoin(Coin{});
             c.Deliver();
             ASSERT_EQ(KindOf(c.peer.inbox.back()), MessageKind::CoinOpen);
             c.link.Second().Close();
         },
         Violation::CoinNotOpened, false},
        {"a fleet committed instead of the coin's half", 1, fair,
         [](Cheat& c) {
             c.peer.CommitCoin(Coin{});
             c.Deliver();
             c.peer.Commit();
         },
         Violation::CoinNotOpened, false},
        {"a leave instead of the coin's half", 1, fair,
         [](Cheat& c) {
             c.peer.CommitCoin(Coin{});
             c.Deliver();
             c.peer.Send(LeaveMessage{});
         },
         Violation::CoinNotOpened, false},
        {"a coin's half before its digest", 1, fair, [](Cheat& c) { c.peer.OpenCoin(Coin{}); },
         Violation::OutOfTurn, false},
        {"the coin's digest sent twice", 2, fair,
         [](Cheat& c) {
             c.peer.CommitCoin(Coin{});
             c.peer.CommitCoin(Coin{});
         },
         Violation::Replayed, false},
        {"the coin's half sent again once it has fallen", 1, fair, [](Cheat& c) { c.peer.OpenCoin(Coin{}); },
         Violation::Replayed},
        {"another match asked for in the middle of one", 1, fair,
         [](Cheat& c) {
             c.BothPlace();
             c.peer.Send(AgainMessage{});
         },
         Violation::OutOfTurn},
        {"a fleet of 23 decks that can never be sunk", 1,
         [] {
             Board b = DefaultFleet();
             b.grid[3][18] = CellWater; // ship 6 loses a deck
             return b;
         }(),
         [=](Cheat& c) {
             c.BothPlace();
             // The honest host shoots the whole sea, which leaves no room for the 24th deck.
             for (int turn = 0; turn < 40 && c.session.Step() == SessionStep::OurAim; ++turn) {
                 std::vector<Cell> salvo;
                 for (int i = 0; i < CellCount && int(salvo.size()) < c.session.OurIntactDecks(); ++i) {
                     const Cell cell = CellOf(CellIndex(i));
                     if (NetTestAccess::TheirsOpened(c.session)[cell.x][cell.y] == CellWater)
                         salvo.push_back(cell);
                 }
                 c.session.Fire(salvo);
                 c.Deliver();
                 c.peer.Send(c.peer.HonestAnswer());
                 c.Deliver();
                 if (c.session.PassTurn()) {
                     c.Deliver();
                     c.peer.Send(SalvoMessage{});
                     c.Deliver();
                     c.peer.Send(PassMessage{});
                     c.Deliver();
                 }
             }
         },
         Violation::WrongDeckCount},
        {"a fleet of 25 decks, one more than a fleet has", 1,
         [] {
             Board b = DefaultFleet();
             b.grid[19][0] = CellDeck;
             return b;
         }(),
         [](Cheat& c) {
             c.BothPlace();
             const std::vector<Cell> decks = CellsOf(DecksOf(c.peerBoard));
             ASSERT_EQ(decks.size(), 25u);
             // 20 decks found; the other side fires nothing and hands the turn back.
             ASSERT_TRUE(c.session.Fire({decks.begin(), decks.begin() + 20}));
             c.Deliver();
             c.peer.Send(c.peer.HonestAnswer());
             c.Deliver();
             ASSERT_TRUE(c.session.PassTurn());
             c.Deliver();
             c.peer.Send(SalvoMessage{});
             c.Deliver();
             c.peer.Send(PassMessage{});
             c.Deliver();
             // The last five: 25 decks opened.
             ASSERT_TRUE(c.session.Fire({decks.begin() + 20, decks.end()}));
             c.Deliver();
             c.peer.Send(c.peer.HonestAnswer());
         },
         Violation::WrongDeckCount},
        {"a salvo while the host aims", 1, fair,
         [](Cheat& c) {
             c.BothPlace();
             c.peer.Send(SalvoMessage{{1}});
         },
         Violation::OutOfTurn},
        {"an answer to no salvo", 2, fair,
         [](Cheat& c) {
             c.BothPlace();
             c.peer.Send(AnswerMessage{});
         },
         Violation::OutOfTurn},
        {"a salvo before the fleets are placed", 2, fair,
         [](Cheat& c) { c.peer.Send(SalvoMessage{{1}}); },
         Violation::OutOfTurn},
        {"a commitment sent again", 1, fair,
         [](Cheat& c) {
             c.BothPlace();
             c.peer.Commit();
         },
         Violation::Replayed},
        {"a commitment sent again while we still place", 1, fair,
         [](Cheat& c) {
             c.peer.Commit();
             c.Deliver();
             ASSERT_EQ(c.events.log, (std::vector<std::string>{"tossed", "placed"}));
             c.peer.Commit();
         },
         Violation::Replayed},
        {"a salvo sent again after its answer", 2, fair,
         [](Cheat& c) {
             c.BothPlace();
             c.peer.Send(SalvoMessage{{1, 2}});
             c.Deliver();
             c.peer.Send(SalvoMessage{{1, 2}});
         },
         Violation::Replayed},
        {"a pass sent again", 2, fair,
         [](Cheat& c) {
             c.BothPlace();
             c.peer.Send(SalvoMessage{{1}});
             c.Deliver();
             c.peer.Send(PassMessage{});
             c.Deliver();
             c.peer.Send(PassMessage{});
         },
         Violation::Replayed},
        {"a greeting in the middle of the match", 1, fair,
         [](Cheat& c) {
             c.BothPlace();
             c.peer.Send(HelloMessage{});
         },
         Violation::Replayed},
        {"a truncated message in a whole frame", 1, fair,
         [](Cheat& c) {
             c.BothPlace();
             const QByteArray salvo = EncodeMessage(SalvoMessage{{1, 2, 3}});
             c.link.InjectBytes(c.link.First(), FrameOf(salvo.chopped(1)));
         },
         Violation::BadMessage},
        {"a frame cut off by the end of the stream", 1, fair,
         [](Cheat& c) {
             c.BothPlace();
             c.link.InjectBytes(c.link.First(), FrameOf(EncodeMessage(PassMessage{})).chopped(1));
             c.link.InjectEnd(c.link.First(), LinkEnd::Closed);
         },
         Violation::BadMessage},
        {"an oversized frame", 1, fair,
         [](Cheat& c) {
             c.BothPlace();
             c.link.InjectBytes(c.link.First(), QByteArray::fromHex("00004001"));
         },
         Violation::BadMessage},
        {"a frame that claims two gigabytes", 1, fair,
         [](Cheat& c) {
             c.BothPlace();
             c.Deliver();
             ASSERT_TRUE(c.session.Fire({Cell{0, 0}}));
             c.link.InjectBytes(c.link.First(), QByteArray::fromHex("7fffffff"));
         },
         Violation::BadMessage},
        {"garbage in a frame", 2, fair,
         [](Cheat& c) { c.link.InjectBytes(c.link.First(), FrameOf(QByteArray("\xff\xfe garbage"))); },
         Violation::BadMessage},
    };
}

void PrintTo(const CheatCase& c, std::ostream* os)
{
    *os << c.name;
}

class Cheats : public ::testing::TestWithParam<CheatCase> {};

TEST_P(Cheats, AreCaughtWithTheRightReason)
{
    const CheatCase& c = GetParam();
    Cheat cheat(c.player, c.peerBoard);
    if (c.tossFirst)
        cheat.TossFairly();
    c.play(cheat);
    cheat.Deliver();
    ASSERT_TRUE(cheat.events.broken.has_value()) << c.name;
    EXPECT_EQ(*cheat.events.broken, NetRulesBroken(c.expected)) << c.name;
    EXPECT_EQ(cheat.events.log.back(), "broke") << c.name;
    EXPECT_EQ(std::count(cheat.events.log.begin(), cheat.events.log.end(), "over"), 0) << c.name;
    EXPECT_EQ(cheat.session.Step(), SessionStep::Ended) << c.name;
    EXPECT_TRUE(cheat.link.First().Closed()) << c.name;
    EXPECT_TRUE(cheat.link.Second().Closed()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, Cheats, ::testing::ValuesIn(CheatCases()),
                         [](const ::testing::TestParamInfo<CheatCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(Cheats, AnHonestPeerAtTheSameStepsIsNotAccused)
{
    // The happy twin of the reveal cases: the same flow with a fair reveal.
    Cheat c(1, SeededFleet(99));
    c.TossFairly();
    c.PeerSinksHost();
    c.peer.Send(KeepaliveMessage{});
    c.peer.Send(c.peer.Reveal());
    c.Deliver();
    EXPECT_FALSE(c.events.broken);
    EXPECT_EQ(c.events.log.back(), "over");
    EXPECT_EQ(c.events.won, false) << "the peer fired last";
}

} // namespace
