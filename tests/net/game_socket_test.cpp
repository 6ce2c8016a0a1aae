// Two games playing whole network matches over real sockets in one process,
// on loopback only: each a Game on its fake window, its opponent a
// SessionOpponent over the TcpLink that MatchHost and MatchJoiner made. The
// windows and the network keep one virtual clock; the sockets are real.
#include <gtest/gtest.h>

#include <memory>

#include "match_host.h"
#include "match_joiner.h"
#include "net_texts.h"
#include "network_fixture.h"
#include "run_until.h"

namespace {

const QList<QHostAddress> Loopback = {QHostAddress::LocalHost, QHostAddress::LocalHostIPv6};

class GamesOverSockets : public ::testing::TestWithParam<const char*> {
protected:
    // Connected, each side's game in its network match.
    void Connect()
    {
        ASSERT_TRUE(host_.Listen(0, Loopback)) << host_.ErrorText().toStdString();
        first.port.changed = [this] { Check(first); };
        second.port.changed = [this] { Check(second); };
        QObject::connect(&host_, &MatchHost::OpponentArrived, [this](TcpLink* link) { first.Connect(*link); });
        QObject::connect(&joiner_, &MatchJoiner::Joined, [this](TcpLink* link) { second.Connect(*link); });
        joiner_.Join(QString::fromLatin1(GetParam()), host_.Port());
        // The coin falls, and each game's match begins.
        ASSERT_TRUE(RunUntil([this] { return first.opponent && second.opponent && first.Match().active &&
                                             second.Match().active; }, clock_, 5000));
    }

    void Check(GameSide& side)
    {
        if (auto broken = side.Broken())
            ADD_FAILURE() << "player " << side.player << ": " << *broken;
    }

    // Runs the network until `done`, within a few seconds of its time; the
    // windows' timers run on the same clock, so a message may end meanwhile.
    bool Until(const std::function<bool()>& done) { return RunUntil(done, clock_, 5000); }

    void EndMessage(GameSide& side)
    {
        ASSERT_TRUE(side.port.messageVisible);
        side.game.Perform({ActionKind::EndMessage});
        Check(side);
    }

    void Fire(GameSide& side, const std::vector<Cell>& cells)
    {
        ASSERT_EQ(side.Match().phase, MatchPhase::Aiming);
        for (const Cell& cell : cells)
            side.game.Perform({ActionKind::Mark, cell});
        side.port.answer = [](const std::string&) { return true; };
        side.game.Perform({ActionKind::Finish});
        side.port.answer = nullptr;
        Check(side);
    }

    void Finish(GameSide& side)
    {
        side.game.Perform({ActionKind::Finish});
        Check(side);
    }

    // Both sides' views of the shots fired agree: the network carried them all.
    void ExpectAgreement()
    {
        EXPECT_EQ(ShotResultsOf(first.Match().boards[2]), ShotResultsOf(second.Match().boards[2]));
        EXPECT_EQ(ShotResultsOf(second.Match().boards[1]), ShotResultsOf(first.Match().boards[1]));
    }

    VirtualClock clock_;
    MatchHost host_{clock_};
    MatchJoiner joiner_{clock_};
    // The games go before the host and joiner that own their links.
    GameSide first{1, &clock_};
    GameSide second{2, &clock_};
};

TEST_P(GamesOverSockets, PlayAWholeMatchToTheJoinersVictory)
{
    Connect();
    for (GameSide* side : {&first, &second}) {
        EndMessage(*side);
        Finish(*side);
    }
    ASSERT_TRUE(Until([this] { return first.Shows(TurnMessage(1)) && second.Shows(OpponentsTurnMessage); }));

    // The host fires at nothing each turn; the joiner sinks a ship or two a salvo.
    std::vector<Cell> targets = DeckCells(first.Match().boards[1]);
    for (int turn = 0; turn < 30 && first.Match().active; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        EndMessage(first);
        Fire(first, {});
        ASSERT_TRUE(Until([this] { return first.Match().phase == MatchPhase::Results; }));
        Finish(first);
        ASSERT_TRUE(Until([this] { return second.Shows(TurnMessage(2)); }));
        EndMessage(second);
        std::vector<Cell> salvo(targets.begin(), targets.begin() + std::min<std::ptrdiff_t>(5, std::ssize(targets)));
        targets.erase(targets.begin(), targets.begin() + std::ssize(salvo));
        Fire(second, salvo);
        ASSERT_TRUE(Until([this] {
            return second.Match().phase == MatchPhase::Results || !second.Match().active;
        }));
        ASSERT_TRUE(Until([this] { return first.Match().awaited == Awaited::Pass || !first.Match().active; }));
        ExpectAgreement();
        if (!second.Match().active || second.Match().awaited == Awaited::Verdict)
            break;
        Finish(second);
        ASSERT_TRUE(Until([this] { return first.Shows(TurnMessage(1)); }));
    }
    ASSERT_TRUE(Until([this] { return first.Shows(VictoryMessage(2)) && second.Shows(VictoryMessage(2)); }));
    EXPECT_EQ(CountIntactDecks(first.Match().boards[1]), 0);
    // The link stays for another match until one side declines it.
    EXPECT_FALSE(first.opponent->Over());
    first.game.Perform({ActionKind::Exit});
    EXPECT_TRUE(Until([this] { return second.opponent->Over(); }));
    EXPECT_TRUE(second.Shows(NetOpponentLeft)) << "the other side is told the opponent has gone";
    EXPECT_TRUE(second.Match().Won()) << "the won match stands";
}

TEST_P(GamesOverSockets, ALeaveIsHeardAcrossTheNetwork)
{
    Connect();
    EndMessage(first);
    Finish(first);
    first.port.answer = [](const std::string&) { return true; };
    first.game.Perform({ActionKind::Exit});
    EXPECT_TRUE(first.port.closed);
    ASSERT_TRUE(Until([this] { return second.Shows(NetOpponentLeft); }));
    EXPECT_FALSE(second.Match().active);
}

INSTANTIATE_TEST_SUITE_P(Loopback, GamesOverSockets, ::testing::Values("127.0.0.1", "::1"),
                         [](const auto& info) { return std::string(info.index == 0 ? "IPv4" : "IPv6"); });

} // namespace
