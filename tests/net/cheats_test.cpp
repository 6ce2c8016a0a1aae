// Peers that cheat or break the protocol, in two tables against a scripted
// peer that speaks the wire directly. The match's own: an honest session,
// each lie caught with its own reason. The coin's and those once a match is
// decided: a whole game on a fake window, in either role, where each broken
// rule also ends the connection at both ends and is told to the player, on
// screen and to the screen reader, with its reason. And the honest twins.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "case_name.h"
#include "net_test_access.h"
#include "fleet_check.h"
#include "network_fixture.h"
#include "session_fixture.h"
#include "texts.h"

namespace {

// An honest session, the host when `player` is 1, else the joiner, against a
// scripted peer with any board. A fair toss makes the host player 1.
struct Cheat {
    // The initialisers depend on the members' declaration order: link, events and honestFleet come
    // before session and peer, which are built on them. Player numbers map to roles, so 3 - player
    // gives the peer the other seat: 1 makes it the joiner, 2 the host.
    Cheat(int player, const Board& peerBoard)
        : honestFleet(SeededFleet(77)), session(link.First(), RoleOf(player), events, HostFirstCoin),
          peer(link.Second(), peerBoard, RoleOf(3 - player)), peerBoard(peerBoard)
    {
    }
    void Deliver() { link.DeliverAll(); }
    // The commit is delivered before the half is opened, so the session meets the two in protocol
    // order. The closing assertion pins the log to exactly one event; a fatal failure here leaves
    // this helper but not the test that called it.
    void TossFairly()
    {
        peer.CommitCoin(Coin{});
        Deliver();
        peer.OpenCoin(Coin{});
        Deliver();
        ASSERT_EQ(events.log, std::vector<std::string>{"tossed"});
    }
    // The peer's commitment is sent before the honest fleet is placed but delivered after it, so
    // one delivery settles both sides. Afterwards player 1 has the first salvo: with player 1 the
    // honest session aims, with player 2 it waits for the peer to shoot.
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
        // The empty salvo still needs an answer. Without it the session could not pass the turn,
        // and the peer's next salvo would count as out of turn.
        peer.Send(peer.HonestAnswer());
        Deliver();
        ASSERT_TRUE(session.PassTurn());
        Deliver();
    }
    // The peer sinks the honest fleet in one salvo; the honest side reveals
    // and waits for the peer's fleet.
    void PeerSinksHost()
    {
        // This works only for a Cheat built as player 1, since HostFiresNothing needs the honest
        // session to have the first turn.
        BothPlace();
        HostFiresNothing();
        // The salvo names 24 cells, one for each deck of the honest fleet. That is allowed only
        // because the peer still has its own 24 decks after the empty salvo; one hit on it would
        // turn this into SalvoTooBig.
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

// Ship numbers start at 1 and vector positions at 0, so ships[0] becomes ship 1. The function does
// not check whether the fleet is legal, which lets the cases below build illegal ones, and fewer
// than six places leave the remaining ships unstamped.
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

// Gives the placements in ship order, so the result can be edited and fed back to FleetOf, or put
// straight into a reveal. Ship n sits at position n - 1.
std::vector<ShipPlace> ShipsOf(const Board& board)
{
    return {board.ships.items.begin(), board.ships.items.end()};
}

Board TouchingFleet()
{
    std::vector<ShipPlace> ships = ShipsOf(DefaultFleet());
    // Position 5 is ship 6.
    ships[5] = MakeShipPlace(10, 15, 0); // beside ship 5, which ends at (9, 15)
    return FleetOf(ships);
}

// The default fleet with ship 5 bent into an L: still 24 decks, still six groups.
Board BentFleet()
{
    // Only the grid is bent. The placements in board.ships stay straight, so the peer commits to
    // and answers from the L while its reveal describes a proper ship. One deck goes and one
    // comes, so the count stays 24 and the deck count rule cannot fire first.
    Board board = DefaultFleet();
    board.grid[9][15] = CellWater;
    board.grid[8][16] = CellDeck;
    return board;
}

// The grid holds five ships while the placement list names six. The peer can therefore reveal
// five, which agrees with what it committed to, or six, which does not; the table tries both and
// expects WrongShipCount each time.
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
    // The seat of the honest session, not of the cheat: 1 is the host, who aims first, and 2 the
    // joiner, who is shot at first. It decides which messages are in turn when play starts.
    int player;
    Board peerBoard;
    // Runs after a fair toss and may leave its last message undelivered, because the test delivers
    // once more before it looks at the outcome.
    std::function<void(Cheat&)> play;
    Violation expected;
};

// Turns the lowest bit of the content, so water becomes deck and deck water. The salt is left as
// it was, so the opening no longer fits what the peer committed for that cell.
Opening Flipped(Opening opening)
{
    opening.content ^= 1;
    return opening;
}

std::vector<CheatCase> CheatCases()
{
    const Board fair = SeededFleet(99);
    // Both helpers read the peer's real board, which the honest session cannot see, so a case
    // knows beforehand whether its shot will hit.
    const auto firstDeck = [](const Cheat& c) { return CellOf(DecksOf(c.peerBoard).front()); };
    const auto firstWater = [](const Cheat& c) {
        for (int i = 0; i < CellCount; ++i)
            if (ContentAt(c.peerBoard, CellIndex(i)) == ContentWater)
                return CellOf(CellIndex(i));
        // Reached only if the board has no water at all; it is there so that each path returns a
        // cell.
        return Cell{};
    };
    return {
        {"a hit answered as a miss", 1, fair,
         [=](Cheat& c) {
             c.BothPlace();
             c.session.Fire({firstDeck(c)});
             c.Deliver();
             // The opening is the true one for the cell that was shot, with just its content
             // turned. Cell and salt are right, so the lie itself is what gets caught.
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
             // The content stays truthful here. A single changed bit of salt is enough, which
             // shows that the check covers the salt as well as the claimed result.
             opening.salt[0] ^= 1;
             c.peer.Send(AnswerMessage{{opening}});
         },
         Violation::FalseAnswer},
        {"an answer for other cells", 1, fair,
         [=](Cheat& c) {
             c.BothPlace();
             c.session.Fire({firstDeck(c)});
             c.Deliver();
             // This opening is honest, but for a cell that was not shot. The expected reason is
             // therefore WrongCellsOpened and not FalseAnswer.
             c.peer.Send(AnswerMessage{{c.peer.Open(IndexOf(firstWater(c)))}});
         },
         Violation::WrongCellsOpened},
        {"an answer that opens fewer cells than were shot", 1, fair,
         [=](Cheat& c) {
             c.BothPlace();
             c.session.Fire({firstDeck(c), firstWater(c)});
             c.Deliver();
             // Two cells were shot and one is opened, correctly. Leaving out a cell is judged like
             // opening a wrong one, so a peer cannot keep quiet about a hit.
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
             // The cells run from 0 upwards without a repeat, so RepeatedShot cannot be the reason
             // and the size of the salvo is the one thing wrong.
             std::vector<CellIndex> salvo;
             for (CellIndex i = 0; i < MaxSalvoSize; ++i)
                 salvo.push_back(i);
             c.peer.Send(SalvoMessage{salvo});
         },
         Violation::SalvoTooBig},
        {"a cell shot twice in one salvo", 2, fair,
         [](Cheat& c) {
             c.BothPlace();
             // Two shots are well within the peer's 24, so the repeat is the only fault.
             c.peer.Send(SalvoMessage{{7, 7}});
         },
         Violation::RepeatedShot},
        {"a cell missed before shot again in a later salvo", 2, fair,
         [](Cheat& c) {
             c.BothPlace();
             // Looks for the first water cell of the honest fleet, because the case needs a shot
             // that is recorded as a miss.
             CellIndex water = 0;
             while (ContentAt(c.honestFleet, water) != ContentWater)
                 ++water;
             c.peer.Send(SalvoMessage{{water}});
             c.Deliver();
             // Checks that the first shot really was opened as a miss; otherwise the second salvo
             // would not test a repeat.
             ASSERT_EQ(NetTestAccess::OursOpened(c.session)[CellOf(water).x][CellOf(water).y], CellMiss);
             c.peer.Send(PassMessage{});
             c.Deliver();
             // A full turn by the honest side comes between the two salvos. If the same salvo
             // followed straight after its answer it would be reported as Replayed, as a later
             // case shows, and not as RepeatedShot.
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
             // The reveal agrees with the board the peer committed to, so the fault found is the
             // rule about touching ships and not a mismatch.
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
             // With the sixth placement dropped, the reveal tells the truth about the committed
             // grid. It must still fail, because a fleet of five ships is not allowed however
             // honestly it is shown.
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
             // Just the placements are swapped; the rest of the reveal still belongs to the
             // committed fleet. Seed 100 gives a legal fleet, so the shape and placement rules
             // pass and the commitment alone exposes the switch.
             reveal.ships = ShipsOf(SeededFleet(100));
             c.peer.Send(reveal);
         },
         Violation::RevealMismatch},
        {"a ship past the edge at the reveal", 1, fair,
         [](Cheat& c) {
             c.PeerSinksHost();
             RevealMessage reveal = c.peer.Reveal();
             // Position 1 is the second ship. Starting at 18 it runs out of board before it runs
             // out of decks, and this is reported as its own fault ahead of any mismatch with the
             // commitment.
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
             // The loop runs to the allowance inclusive, so it sends one keepalive more than is
             // tolerated. The honest twin further down sends a single one before its reveal and is
             // not accused.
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
             // Nothing has been shot yet, but the fleets are committed, and from then on a peer
             // that leaves has to show its own.
             c.peer.Send(LeaveMessage{});
         },
         Violation::RefusedReveal},
        {"a leave that shows another fleet than the committed", 2, fair,
         [](Cheat& c) {
             c.BothPlace();
             LeaveMessage leave = c.peer.LeaveShowingFleet();
             // The leave carries a reveal and so has the right form, but its placements come from
             // another seed. A fleet shown on leaving is checked against the commitment just like
             // one shown at the end.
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
             // Three shots cannot sink a fleet of 24 decks. The session answers them by itself,
             // and in TheirResults the peer may pass or, had it won, show its fleet, so the reveal
             // comes at a plausible step with a false claim.
             c.peer.Send(SalvoMessage{{0, 1, 2}});
             c.Deliver();
             ASSERT_EQ(c.session.Step(), SessionStep::TheirResults);
             c.peer.Send(c.peer.Reveal());
         },
         Violation::FalseVictory},
        {"a fleet shown as won while the other side aims", 1, fair,
         [](Cheat& c) {
             c.BothPlace();
             // Here the honest host has the turn and no shot has been fired, so the reveal claims
             // a victory that cannot exist.
             c.peer.Send(c.peer.Reveal());
         },
         Violation::FalseVictory},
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
                     // A cell still marked CellWater here has not been opened yet, so no cell is
                     // shot twice. The scan fills each salvo up to the number of intact decks,
                     // which does not shrink because the peer fires empty salvos.
                     if (NetTestAccess::TheirsOpened(c.session)[cell.x][cell.y] == CellWater)
                         salvo.push_back(cell);
                 }
                 c.session.Fire(salvo);
                 c.Deliver();
                 c.peer.Send(c.peer.HonestAnswer());
                 c.Deliver();
                 // The pass fails once the last answer has ended the match. In that case the
                 // peer's empty turn is skipped, as there is no turn left to hand back.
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
             // The extra deck is put in the grid alone, so the peer commits to 25 decks and
             // answers for them truthfully while its placement list still describes a normal
             // fleet.
             b.grid[19][0] = CellDeck;
             return b;
         }(),
         [](Cheat& c) {
             c.BothPlace();
             const std::vector<Cell> decks = CellsOf(DecksOf(c.peerBoard));
             // The shots are split because 25 exceed the 24 the host may fire at once. The first
             // salvo takes 20, too few to sink a fleet, and the second takes 5, bringing the decks
             // opened to 20 + 5 = 25.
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
             // A second commitment counts as Replayed and not as OutOfTurn, because the match has
             // already taken one from this peer.
             c.peer.Commit();
         },
         Violation::Replayed},
        {"a commitment sent again while we still place", 1, fair,
         [](Cheat& c) {
             c.peer.Commit();
             c.Deliver();
             // The log shows that the first commitment was accepted while the honest fleet was
             // still unplaced. The second one is thus a true repeat, caught before the session's
             // own commitment goes out.
             ASSERT_EQ(c.events.log, (std::vector<std::string>{"tossed", "placed"}));
             c.peer.Commit();
         },
         Violation::Replayed},
        {"a salvo sent again after its answer", 2, fair,
         [](Cheat& c) {
             c.BothPlace();
             c.peer.Send(SalvoMessage{{1, 2}});
             c.Deliver();
             // The honest side has answered and now expects a pass. An exact copy of the answered
             // salvo is reported as Replayed, not as RepeatedShot or OutOfTurn.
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
             // The byte is cut before framing, so the length in front matches the shortened
             // message. The frame arrives whole and it is the decoding of its contents that fails.
             c.link.InjectBytes(c.link.First(), FrameOf(salvo.chopped(1)));
         },
         Violation::BadMessage},
        {"a frame cut off by the end of the stream", 1, fair,
         [](Cheat& c) {
             c.BothPlace();
             // Here the cut comes after framing, so the frame promises one byte more than is sent.
             // That alone could be a slow link; the end of the stream on the next line is what
             // makes it an error.
             c.link.InjectBytes(c.link.First(), FrameOf(EncodeMessage(PassMessage{})).chopped(1));
             c.link.InjectEnd(c.link.First(), LinkEnd::Closed);
         },
         Violation::BadMessage},
        {"an oversized frame", 1, fair,
         [](Cheat& c) {
             c.BothPlace();
             // Only the length is sent, 0x4001 or 16385 bytes, and no body follows. The refusal
             // must come from the announced length itself.
             c.link.InjectBytes(c.link.First(), QByteArray::fromHex("00004001"));
         },
         Violation::BadMessage},
        {"a frame that claims two gigabytes", 1, fair,
         [](Cheat& c) {
             c.BothPlace();
             c.Deliver();
             // The shot leaves the session waiting for an answer, so the bad length arrives just
             // where a real frame is due.
             ASSERT_TRUE(c.session.Fire({Cell{0, 0}}));
             // The length reads 2147483647. The session has to give up at once and not wait for,
             // or make room for, that many bytes.
             c.link.InjectBytes(c.link.First(), QByteArray::fromHex("7fffffff"));
         },
         Violation::BadMessage},
        {"garbage in a frame", 2, fair,
         [](Cheat& c) { c.link.InjectBytes(c.link.First(), FrameOf(QByteArray("\xff\xfe garbage"))); },
         Violation::BadMessage},
    };
}

// GoogleTest finds this by argument lookup and uses it when it prints a parameter, so a failure
// shows the case's name and not a dump of the struct's bytes.
void PrintTo(const CheatCase& c, std::ostream* os)
{
    *os << c.name;
}

class Cheats : public ::testing::TestWithParam<CheatCase> {};

TEST_P(Cheats, AreCaughtWithTheRightReason)
{
    const CheatCase& c = GetParam();
    Cheat cheat(c.player, c.peerBoard);
    cheat.TossFairly();
    c.play(cheat);
    cheat.Deliver();
    // This check is fatal because the next line reads the value inside. The ones after it are not,
    // so one run shows everything that went wrong with a case.
    ASSERT_TRUE(cheat.events.broken.has_value()) << c.name;
    EXPECT_EQ(*cheat.events.broken, NetRulesBroken(c.expected)) << c.name;
    // The break must be the last event, with no "over" anywhere in the log, so a cheated match is
    // never also reported as finished.
    EXPECT_EQ(cheat.events.log.back(), "broke") << c.name;
    EXPECT_EQ(std::count(cheat.events.log.begin(), cheat.events.log.end(), "over"), 0) << c.name;
    EXPECT_EQ(cheat.session.Step(), SessionStep::Ended) << c.name;
    EXPECT_TRUE(cheat.link.First().Closed()) << c.name;
    EXPECT_TRUE(cheat.link.Second().Closed()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, Cheats, ::testing::ValuesIn(CheatCases()),
                         [](const ::testing::TestParamInfo<CheatCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "a pass sent again" becomes "a_pass_sent_again". Two case
                             // names that differ only in punctuation would collide.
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
    // One keepalive before the reveal shows that a short delay is allowed and that the allowance
    // is not a ban.
    c.peer.Send(KeepaliveMessage{});
    c.peer.Send(c.peer.Reveal());
    c.Deliver();
    EXPECT_FALSE(c.events.broken);
    EXPECT_EQ(c.events.log.back(), "over");
    EXPECT_EQ(c.events.won, false) << "the peer fired last";
}

// --- Told to the player ------------------------------------------------------------

// Where a case's play begins, and so what the player sees once it is caught:
// a match that never began or ended early, or a decided one that stands.
enum class Moment {
    Coin,          // the coin in the air before the first match
    Tossed,        // the coin fallen fairly, the fleets being placed
    RevealOwed,    // a fleet sunk, the peer's fleet owed
    Decided,       // both fleets shown and checked
    AnotherCoin,   // both asked for another match: its coin in the air
};

// AnotherCoin counts as decided because the old match stays on screen until the new coin falls. A
// peer caught during that toss must not cost the player the finished result.
bool StandsDecided(Moment moment)
{
    return moment == Moment::Decided || moment == Moment::AnotherCoin;
}

// A game on a fake window, the host or the joiner, against a scripted peer
// with a fair fleet. Both sides' halves alike make the host player 1.
struct PlayerCheat {
    // The game is connected in the body, once the peer sits at the other end of the link. The
    // delivery then passes on what the two send at the start, so the game's first coin commitment
    // is already in the peer's inbox when a case begins.
    explicit PlayerCheat(Role role)
        : side(role == Role::Host ? 1 : 2), peer(link.Second(), SeededFleet(99), role == Role::Host ? Role::Joiner : Role::Host)
    {
        side.Connect(link.First());
        Deliver();
    }
    void Deliver() { link.DeliverAll(); }
    const MatchState& Match() const { return side.Match(); }
    // "Their" is seen from the scripted peer, so this is the role of the game under test.
    Role TheirRole() const { return side.player == 1 ? Role::Host : Role::Joiner; }

    // The game's latest Coin commit, as the peer took it.
    Digest TheirCoinDigest() const
    {
        // Searches from the newest message back, because after a first match the inbox also holds
        // that match's commitment.
        for (auto it = peer.inbox.rbegin(); it != peer.inbox.rend(); ++it)
            if (const auto* commit = std::get_if<CoinCommitMessage>(&*it))
                return commit->digest;
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // this way and an empty digest returned.
        ADD_FAILURE() << "the game sent no Coin commit";
        return {};
    }
    // Whether the game opened its half of the coin now in the air: after its latest Coin commit.
    bool TheirHalfOut() const
    {
        const auto commit = std::find_if(peer.inbox.rbegin(), peer.inbox.rend(), [](const Message& m) {
            return std::holds_alternative<CoinCommitMessage>(m);
        });
        // Walking backwards, the range from rbegin to commit holds just the messages newer than
        // the latest commitment. With commit, open, commit in the inbox it is empty and the answer
        // is false, so the half opened for an earlier match is not counted. If no commitment is
        // found, the whole inbox is searched.
        return std::any_of(peer.inbox.rbegin(), commit,
                           [](const Message& m) { return std::holds_alternative<CoinOpenMessage>(m); });
    }
    // Sends bytes past the message encoder, for messages the typed structs cannot express, such as
    // a digest of the wrong length. The hex holds the message alone, without a frame length.
    void SendRaw(const char* hex) { link.Second().Send(QByteArray::fromHex(hex)); }
    void WaitOutMessage()
    {
        // Moves the fake clock until the message panel gives way, by at most the usual message
        // delay, so no real time is spent waiting.
        ASSERT_TRUE(side.port.AdvanceUntil([this] { return Match().phase != MatchPhase::Message; }, MessageDelayMs));
    }

    // Walks the game through the moments in the order of the enum and stops at the one asked for,
    // so each stage relies on the checks of those before it. A failed assertion only returns from
    // here, which is why callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    void Reach(Moment moment)
    {
        if (moment == Moment::Coin)
            return;
        peer.CommitCoin(Coin{});
        peer.OpenCoin(Coin{});
        Deliver();
        ASSERT_TRUE(Match().active) << "the coin fell";
        if (moment == Moment::Tossed)
            return;
        ASSERT_NO_FATAL_FAILURE(SinkAFleet());
        if (moment == Moment::RevealOwed)
            return;
        // The peer's fleet is owed in either role: when it lost, to show that it answered
        // honestly, and when it won, to prove its victory.
        peer.Send(peer.Reveal());
        Deliver();
        // This holds for the joiner too, whose own fleet was sunk, so Won() tells that the match
        // has a winner and not that the local player is it.
        ASSERT_TRUE(Match().Won());
        ASSERT_NE(Match().anotherMatch, AnotherMatch::None);
        if (moment == Moment::Decided)
            return;
        // The player asks first and the peer second. The new toss starts only when both have
        // asked.
        side.game.Perform({ActionKind::AnotherMatch});
        peer.Send(AgainMessage{});
        Deliver();
        ASSERT_EQ(NetTestAccess::Session(*side.opponent).Step(), SessionStep::Tossing);
        ASSERT_TRUE(Match().Won()) << "the decided match stands until the coin falls";
    }

    // Both place; the game, firing first as the host, sinks the peer's fleet
    // in one salvo, or as the joiner has its own sunk so.
    void SinkAFleet()
    {
        ASSERT_NO_FATAL_FAILURE(WaitOutMessage());
        // Finish ends whatever step the player is in: here the placing of the fleet, further down
        // the marking of a salvo, which it fires.
        side.game.Perform({ActionKind::Finish});
        peer.Commit();
        Deliver();
        if (Match().localPlayer == 1) {
            ASSERT_NO_FATAL_FAILURE(WaitOutMessage());
            ASSERT_EQ(Match().phase, MatchPhase::Aiming);
            // The seed must be the one the constructor gives the peer, or the marks would miss.
            // The 24 decks just fit in one salvo, since the game's own fleet is still whole.
            for (const Cell& deck : CellsOf(DecksOf(SeededFleet(99))))
                side.game.Perform({ActionKind::Mark, deck});
            side.game.Perform({ActionKind::Finish});
            Deliver();
            peer.Send(peer.HonestAnswer());
        } else {
            // The peer cannot know the game's fleet from the wire, so the test takes the decks
            // from the game's own board.
            peer.Send(SalvoMessage{DecksOf(Match().boards[Match().localPlayer])});
        }
        Deliver();
        ASSERT_EQ(Match().awaited, Awaited::Verdict) << "a fleet is sunk";
    }

    // Declared before side and peer, which hold its two ends, so it is built first and destroyed
    // last.
    MemoryLinkPair link;
    GameSide side;
    ScriptedPeer peer;
};

struct ToldCase {
    const char* name;
    Moment from;
    // Each case runs once with the game as host and once as joiner, so a play must hold for both
    // and take the role from TheirRole() where it matters.
    std::function<void(PlayerCheat&)> play;
    Violation expected;
};

// A digest of 31 bytes, [9, h'00…'], and an empty half, [10, h''].
constexpr const char* ShortCoinDigest = "8209581f00000000000000000000000000000000000000000000000000000000000000";
constexpr const char* EmptyHalf = "820a40";

void PrintTo(const ToldCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<ToldCase> ToldCases()
{
    // A half of the proper length that differs from Coin{} in its first byte. It decodes without
    // complaint and fails only when compared with the digest.
    const auto otherHalf = [] {
        Coin half{};
        half[0] = 1;
        return half;
    };
    const auto keepalivesPastTheAllowance = [](PlayerCheat& c) {
        for (int i = 0; i <= RevealKeepaliveAllowance; ++i)
            c.peer.Send(KeepaliveMessage{});
    };
    // Sends the game's own digest back as if it were the peer's. The game commits without waiting
    // for the peer, so there is a digest to copy. It must be refused on arrival: if the game
    // opened its half first, the peer could open with the same one and steer the toss.
    const auto echo = [](PlayerCheat& c) {
        c.peer.Send(CoinCommitMessage{c.TheirCoinDigest()});
        c.Deliver();
        EXPECT_FALSE(c.TheirHalfOut()) << "the game's half went out to an echo of its digest";
    };
    return {
        // The coin before the first match.
        {"a coin opened to other bytes than its digest", Moment::Coin,
         [=](PlayerCheat& c) {
             c.peer.CommitCoin(Coin{});
             c.Deliver();
             c.peer.OpenCoin(otherHalf());
         },
         Violation::CoinMismatch},
        {"a coin committed with the other side's byte", Moment::Coin,
         [=](PlayerCheat& c) {
             // Half and digest belong together, but the digest is made with the game's role and
             // not the peer's. The mismatch shows that the role is part of what is committed.
             c.peer.Send(CoinCommitMessage{CoinDigest(c.TheirRole(), otherHalf())});
             c.Deliver();
             c.peer.OpenCoin(otherHalf());
         },
         Violation::CoinMismatch},
        {"the other side's digest sent back is refused before its half goes out", Moment::Coin, echo,
         Violation::CoinMismatch},
        {"a coin's half before its digest", Moment::Coin, [](PlayerCheat& c) { c.peer.OpenCoin(Coin{}); },
         Violation::OutOfTurn},
        {"the coin skipped for a fleet's commitment", Moment::Coin, [](PlayerCheat& c) { c.peer.Commit(); },
         Violation::OutOfTurn},
        {"the coin's digest sent twice", Moment::Coin,
         [](PlayerCheat& c) {
             c.peer.CommitCoin(Coin{});
             // The two digests are identical, and the second is refused all the same; a repeat is
             // not excused for being harmless.
             c.peer.CommitCoin(Coin{});
         },
         Violation::Replayed},
        {"a coin's digest one byte short", Moment::Coin, [](PlayerCheat& c) { c.SendRaw(ShortCoinDigest); },
         Violation::BadMessage},
        {"an empty half of the coin", Moment::Coin,
         [](PlayerCheat& c) {
             // A proper digest goes first so that a half is due next, which leaves the empty
             // length as the only fault.
             c.peer.CommitCoin(Coin{});
             c.SendRaw(EmptyHalf);
         },
         Violation::BadMessage},
        {"keepalives instead of the coin's half", Moment::Coin,
         [=](PlayerCheat& c) {
             c.peer.CommitCoin(Coin{});
             keepalivesPastTheAllowance(c);
         },
         Violation::CoinNotOpened},
        {"keepalives and never a coin's digest", Moment::Coin, keepalivesPastTheAllowance, Violation::CoinNotOpened},
        {"keepalives on either side of the coin's digest", Moment::Coin,
         [](PlayerCheat& c) {
             // The allowance is used up before the digest arrives and one keepalive follows it,
             // which makes one too many for the toss as a whole. The digest does not start the
             // count afresh.
             for (int i = 0; i < RevealKeepaliveAllowance; ++i)
                 c.peer.Send(KeepaliveMessage{});
             c.peer.CommitCoin(Coin{});
             c.peer.Send(KeepaliveMessage{});
         },
         Violation::CoinNotOpened},
        {"the link closed once the other half is seen", Moment::Coin,
         [](PlayerCheat& c) {
             c.peer.CommitCoin(Coin{});
             c.Deliver();
             // The point of the case is that the peer already knows both halves, and so the
             // result, when it quits. Closing the link then counts as refusing to open.
             ASSERT_TRUE(c.TheirHalfOut());
             c.link.Second().Close();
         },
         Violation::CoinNotOpened},
        {"a fleet committed instead of the coin's half", Moment::Coin,
         [](PlayerCheat& c) {
             c.peer.CommitCoin(Coin{});
             c.Deliver();
             // Before any digest, a fleet's commitment is just OutOfTurn. Once the peer has
             // committed to a coin, anything sent in place of its half is a refusal to open it.
             c.peer.Commit();
         },
         Violation::CoinNotOpened},
        {"a leave instead of the coin's half", Moment::Coin,
         [](PlayerCheat& c) {
             c.peer.CommitCoin(Coin{});
             c.Deliver();
             c.peer.Send(LeaveMessage{});
         },
         Violation::CoinNotOpened},
        {"the coin's half sent again once it has fallen", Moment::Tossed, [](PlayerCheat& c) { c.peer.OpenCoin(Coin{}); },
         Violation::Replayed},

        // A fleet sunk, the peer's owed.
        {"another match asked for before its fleet is shown", Moment::RevealOwed,
         [](PlayerCheat& c) { c.peer.Send(AgainMessage{}); }, Violation::OutOfTurn},

        // The match decided.
        {"a fleet shown again once the match is decided", Moment::Decided,
         [](PlayerCheat& c) { c.peer.Send(c.peer.Reveal()); }, Violation::Replayed},
        {"another match asked for twice", Moment::Decided,
         [](PlayerCheat& c) {
             c.peer.Send(AgainMessage{});
             c.Deliver();
             // The offer on screen proves that the first request was accepted, so the second one
             // is a repeat.
             ASSERT_EQ(c.Match().anotherMatch, AnotherMatch::Offered);
             c.peer.Send(AgainMessage{});
         },
         Violation::Replayed},
        {"a fleet shown again after asking for another match", Moment::Decided,
         [](PlayerCheat& c) {
             c.peer.Send(AgainMessage{});
             c.peer.Send(c.peer.Reveal());
         },
         Violation::Replayed},
        {"a coin's digest with no other match agreed", Moment::Decided,
         [](PlayerCheat& c) { c.peer.CommitCoin(Coin{}); }, Violation::Replayed},
        {"a salvo once the match is decided", Moment::Decided,
         [](PlayerCheat& c) { c.peer.Send(SalvoMessage{{0}}); }, Violation::OutOfTurn},
        {"a greeting once the match is decided", Moment::Decided,
         [](PlayerCheat& c) { c.peer.Send(HelloMessage{}); }, Violation::Replayed},
        {"garbage once the match is decided", Moment::Decided, [](PlayerCheat& c) { c.SendRaw("fffe"); },
         Violation::BadMessage},

        // Another match's coin.
        {"another match's coin opened to other bytes", Moment::AnotherCoin,
         [=](PlayerCheat& c) {
             c.peer.CommitCoin(Coin{});
             c.Deliver();
             c.peer.OpenCoin(otherHalf());
         },
         Violation::CoinMismatch},
        {"the other side's digest sent back for another match", Moment::AnotherCoin, echo, Violation::CoinMismatch},
        {"keepalives and never another match's coin", Moment::AnotherCoin, keepalivesPastTheAllowance,
         Violation::CoinNotOpened},
    };
}

// The parameter pairs a case with a role, so the game is tested from both seats.
class ToldToThePlayer : public ::testing::TestWithParam<std::tuple<ToldCase, Role>> {};

TEST_P(ToldToThePlayer, EndsTheConnectionAndSaysWhy)
{
    const auto& [c, role] = GetParam();
    PlayerCheat cheat(role);
    ASSERT_NO_FATAL_FAILURE(cheat.Reach(c.from));
    // Taken after Reach, so that only what is spoken from the cheat onwards is searched below.
    const std::size_t saidBefore = cheat.side.port.said.size();
    c.play(cheat);
    cheat.Deliver();

    // The connection ends, at both ends.
    EXPECT_EQ(NetTestAccess::Session(*cheat.side.opponent).Step(), SessionStep::Ended);
    EXPECT_TRUE(cheat.side.opponent->Over());
    EXPECT_TRUE(cheat.link.First().Closed());
    EXPECT_TRUE(cheat.link.Second().Closed());

    // The player is told why, on the message panel and to the screen reader.
    const std::string told = NetRulesBroken(c.expected);
    EXPECT_TRUE(cheat.side.Shows(told)) << cheat.side.port.messageCaption;
    const std::vector<std::string> said(cheat.side.port.said.begin() + std::ptrdiff_t(saidBefore),
                                        cheat.side.port.said.end());
    // Exactly once: the reason must reach the screen reader, but not be read out again when the
    // connection closes.
    EXPECT_EQ(std::count(said.begin(), said.end(), told), 1) << "heard: " << ::testing::PrintToString(said);

    // A decided match stands as it was decided; any other is over, and the
    // window free for a match at one screen.
    const MatchState& match = cheat.Match();
    EXPECT_FALSE(match.active);
    if (StandsDecided(c.from)) {
        EXPECT_TRUE(match.Won());
        EXPECT_EQ(match.anotherMatch, AnotherMatch::None);
        // The player still sees the results of the shots on the opponent's board, as when the
        // match was decided.
        EXPECT_EQ(match.view, ShotResultsOf(match.boards[match.otherPlayer]));
        cheat.side.game.Perform({ActionKind::AnotherMatch});
        EXPECT_TRUE(cheat.side.Shows(told)) << "F5 does nothing once the opponent has gone";
    } else {
        EXPECT_EQ(match.phase, MatchPhase::Message);
        // An undecided match leaves an empty view, so nothing of the broken game stays on the
        // board.
        EXPECT_EQ(match.view, CellGrid{});
    }
    // Runs after both branches: whatever state the cheat left behind, the window must be able to
    // start a match against the computer.
    cheat.side.game.Perform({ActionKind::StartOnePlayer});
    EXPECT_TRUE(cheat.Match().active);
    EXPECT_EQ(cheat.Match().opponent.name, ComputerName);
}

INSTANTIATE_TEST_SUITE_P(Table, ToldToThePlayer,
                         ::testing::Combine(::testing::ValuesIn(ToldCases()), ::testing::Values(Role::Host, Role::Joiner)),
                         [](const ::testing::TestParamInfo<std::tuple<ToldCase, Role>>& info) {
                             // Each case appears twice, and the suffix for the role keeps the two
                             // test names apart.
                             return CaseName(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Role::Host ? "AsHost" : "AsJoiner");
                         });

TEST(ToldToThePlayer, APeerSlowAtTheCoinWithinItsKeepalivesIsNotAccused)
{
    for (const Role role : {Role::Host, Role::Joiner}) {
        PlayerCheat c(role);
        // Sends exactly the allowance, with the digest after the second keepalive. This is the
        // honest counterpart of the case with keepalives on either side of the digest, which sends
        // one more and is caught.
        for (int i = 0; i < RevealKeepaliveAllowance; ++i) {
            c.peer.Send(KeepaliveMessage{});
            if (i == 1)
                c.peer.CommitCoin(Coin{});
        }
        c.peer.OpenCoin(Coin{});
        c.Deliver();
        EXPECT_TRUE(c.Match().active) << "the coin fell";
        // The halves are alike, which makes the host player 1 in both rounds of the loop.
        EXPECT_EQ(c.Match().localPlayer, role == Role::Host ? 1 : 2);
        EXPECT_FALSE(c.side.opponent->Over());
    }
}

} // namespace

