// A broken connection survived, on real sockets on loopback: the tests' proxy
// stands between the host and the joiner and cuts every connection through
// it, once while the fleets are placed and once while a salvo is on its way;
// the match goes on to its end with every opening and both fleets checked. A
// caller with a wrong token gets nothing, and the match goes on waiting; one
// that claims more messages than were sent ends it, and one that claims fewer
// is sent the rest again; a match whose connection never comes back within
// two minutes ends as lost. Once a match is decided, a connection that ends is
// the opponent leaving, and nothing is restored. The joiner's tries keep their
// backoff, counted from each failure, even against a host that drops them at
// once. The links keep time on a virtual clock: the two minutes pass in
// milliseconds.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "net_test_access.h"
#include "cutting_proxy.h"
#include "link_restoration.h"
#include "match_host.h"
#include "match_joiner.h"
#include "raw_caller.h"
#include "resumable_link.h"
#include "case_name.h"
#include "session_fixture.h"

#include <QTcpServer>

namespace {

// The restore time the protocol gives, in the document's own figure.
constexpr std::uint64_t TwoMinutesMs = 120'000;

// A side of the match: the link that outlives its connections, the session
// over it, and an honest player with a fleet of its seed.
struct Side {
    explicit Side(std::uint32_t seed) : fleet(SeededFleet(seed)), honest(seed + 1) {}
    void Start(TcpLink* first, Role role, TimerSource& timers, int restoreMs)
    {
        link = std::make_unique<ResumableLink>(first, timers, restoreMs);
        QObject::connect(link.get(), &ResumableLink::Restored, [this] { restoredAt.start(); });
        session = std::make_unique<ObservedSession>(*link, role, events, HostFirstCoin);
    }
    bool Decided() const { return session && session->Step() == SessionStep::Decided; }

    Board fleet;
    HonestPlayer honest;
    RecordingObserver events;
    std::unique_ptr<ResumableLink> link;
    std::unique_ptr<ObservedSession> session;
    QElapsedTimer restoredAt;
};

class Restoring : public ::testing::Test {
protected:
    // The host listens; the joiner joins through the proxy. The coin is
    // tossed, nothing placed yet.
    void Connect(int restoreMs = DefaultRestoreMs)
    {
        ASSERT_TRUE(host_.Listen(0, {QHostAddress::LocalHost}));
        ASSERT_TRUE(proxy_.Listen(host_.Port()));
        QObject::connect(&host_, &MatchHost::OpponentArrived, [this, restoreMs](TcpLink* first) {
            host.Start(first, Role::Host, clock_, restoreMs);
            RestoreThroughHost(*host.link, host_);
        });
        QObject::connect(&joiner_, &MatchJoiner::Joined, [this, restoreMs](TcpLink* first) {
            joiner.Start(first, Role::Joiner, clock_, restoreMs);
            RestoreThroughJoiner(*joiner.link, joiner_);
        });
        joiner_.Join(QStringLiteral("127.0.0.1"), proxy_.Port());
        ASSERT_TRUE(RunUntil([this] { return host.events.player == 1 && joiner.events.player == 2; }, clock_, 5000));
    }

    void Place(Side& side) { ASSERT_TRUE(side.session->FleetPlaced(side.fleet)); }

    // Both play honestly until `done`, within `ms`; a move that would come
    // once `done` holds is not made.
    bool PlayUntil(const std::function<bool()>& done, int ms = 20000)
    {
        return RunUntil(
            [&] {
                if (done())
                    return true;
                host.honest.Move(*host.session);
                joiner.honest.Move(*joiner.session);
                return done();
            },
            clock_, ms);
    }

    // To the end: both fleets shown and checked, one winner, nobody accused,
    // and each side's view of the other's sea what the other says it took.
    void ExpectPlayedOut()
    {
        ASSERT_TRUE(PlayUntil([this] { return host.Decided() && joiner.Decided(); }));
        EXPECT_FALSE(host.events.broken) << *host.events.broken;
        EXPECT_FALSE(joiner.events.broken) << *joiner.events.broken;
        ASSERT_TRUE(host.events.won && joiner.events.won);
        EXPECT_NE(*host.events.won, *joiner.events.won);
        EXPECT_EQ(NetTestAccess::TheirsOpened(*host.session), NetTestAccess::OursOpened(*joiner.session));
        EXPECT_EQ(NetTestAccess::TheirsOpened(*joiner.session), NetTestAccess::OursOpened(*host.session));
    }

    VirtualClock clock_;
    MatchHost host_{clock_};
    MatchJoiner joiner_{clock_};
    CuttingProxy proxy_;
    Side host{41};
    Side joiner{42};
};

TEST_F(Restoring, ACutWhileTheFleetsArePlacedIsSurvived)
{
    Connect();
    Place(host);
    ASSERT_TRUE(RunUntil([this] { return joiner.events.log.back() == "placed"; }, clock_, 5000));
    proxy_.Cut();
    ASSERT_TRUE(RunUntil([this] { return host.link->Down() && joiner.link->Down(); }, clock_, 5000));
    // The joiner's commitment goes out while there is no connection at all.
    Place(joiner);
    EXPECT_EQ(joiner.link->SecondsLeft(), DefaultRestoreMs / 1000);
    ASSERT_TRUE(RunUntil([this] { return !host.link->Down() && !joiner.link->Down(); }, clock_, 10000));
    EXPECT_GE(proxy_.Connections(), 2);
    ExpectPlayedOut();
}

TEST_F(Restoring, ACutWhileASalvoIsOnItsWayIsSurvived)
{
    Connect();
    Place(host);
    Place(joiner);
    ASSERT_TRUE(PlayUntil([this] {
        return host.session->Step() == SessionStep::OurAim &&
               std::count(host.events.log.begin(), host.events.log.end(), "passed") > 0;
    }));
    // The host's salvo leaves, and is held in the proxy when the connection breaks.
    proxy_.Hold();
    ASSERT_TRUE(host.honest.Move(*host.session));
    RunFor(clock_, 100);
    ASSERT_EQ(joiner.session->Step(), SessionStep::TheirAim) << "the salvo was held back";
    QElapsedTimer cut;
    cut.start();
    proxy_.Cut();
    proxy_.Release();
    ASSERT_TRUE(RunUntil([this] { return host.session->Step() == SessionStep::OurResults; }, clock_, 10000));
    ASSERT_TRUE(host.restoredAt.isValid());
    const qint64 answeredAfterBackUs = host.restoredAt.nsecsElapsed() / 1000;
    std::printf("a salvo held at the cut: the connection back %lld us after the cut, the answer in %lld us after that\n",
                static_cast<long long>(cut.nsecsElapsed() / 1000 - answeredAfterBackUs),
                static_cast<long long>(answeredAfterBackUs));
    EXPECT_EQ(joiner.events.log.back(), "fired");
    ExpectPlayedOut();
}

TEST_F(Restoring, ACallerWithAWrongTokenGetsNothingAndTheMatchWaitsOn)
{
    Connect();
    Place(host);
    Place(joiner);
    // The joiner is held off: its tries go through the proxy, which holds them.
    proxy_.Hold();
    proxy_.Cut();
    ASSERT_TRUE(RunUntil([this] { return host.link->Down(); }, clock_, 5000));
    ResumeToken wrong = host.link->Token();
    wrong[0] ^= 1;
    RawCaller stranger(QHostAddress::LocalHost, host_.Port());
    ASSERT_TRUE(stranger.Connected());
    stranger.socket.write(FrameOf(GreetingPayload({ProtocolVersion, wrong, 0})));
    ASSERT_TRUE(RunUntil([&] { return stranger.Gone(); }, clock_, 3000));
    EXPECT_TRUE(stranger.frames.empty()) << "the host answered a wrong token";
    EXPECT_TRUE(host.link->Down());
    EXPECT_FALSE(host.events.broken);
    // The right one is taken back, and the match goes on.
    proxy_.Cut();
    proxy_.Release();
    ExpectPlayedOut();
}

// A count of messages taken above what was sent is a lie about the match.
TEST_F(Restoring, ACountAboveWhatWasSentEndsTheMatchAsABrokenMessage)
{
    Connect();
    proxy_.Hold();
    proxy_.Cut();
    ASSERT_TRUE(RunUntil([this] { return host.link->Down(); }, clock_, 5000));
    RawCaller liar(QHostAddress::LocalHost, host_.Port());
    ASSERT_TRUE(liar.Connected());
    liar.socket.write(FrameOf(GreetingPayload({ProtocolVersion, host.link->Token(), 1000000})));
    ASSERT_TRUE(RunUntil([this] { return host.events.broken.has_value(); }, clock_, 3000));
    EXPECT_EQ(*host.events.broken, NetRulesBroken(Violation::BadMessage));
    EXPECT_TRUE(RunUntil([&] { return liar.Gone(); }, clock_, 3000));
}

// Two minutes to the millisecond, on both sides, counted down each second.
TEST_F(Restoring, AConnectionThatNeverComesBackEndsTheMatchAsLost)
{
    Connect();
    Place(host);
    Place(joiner);
    std::vector<int> countdown;
    QObject::connect(host.link.get(), &ResumableLink::Countdown, [&countdown](int seconds) { countdown.push_back(seconds); });
    // Every try of the joiner's is held in the proxy, unanswered.
    proxy_.Hold();
    proxy_.Cut();
    ASSERT_TRUE(RunUntil([this] { return host.link->Down() && joiner.link->Down(); }, clock_, 5000));
    const std::uint64_t down = clock_.NowMs();
    ASSERT_TRUE(RunUntil([this] { return host.link->SecondsLeft() == 1; }, clock_, DefaultRestoreMs));
    EXPECT_NE(host.events.log.back(), "lost") << "given up before the two minutes were over";
    for (Side* side : {&host, &joiner}) {
        ASSERT_TRUE(RunUntil([side] { return side->events.log.back() == "lost"; }, clock_, 5000));
        EXPECT_FALSE(side->events.broken);
        EXPECT_EQ(side->session->Step(), SessionStep::Ended);
    }
    EXPECT_EQ(clock_.NowMs() - down, TwoMinutesMs) << "lost when the two minutes were over";
    ASSERT_GE(countdown.size(), std::size_t(TwoMinutesMs / 1000));
    EXPECT_EQ(countdown.front(), int(TwoMinutesMs / 1000));
    EXPECT_EQ(countdown[1], int(TwoMinutesMs / 1000) - 1);
}

// The side that gave the smaller count only gets again what it had; nothing
// of the match is accused, and it goes on over the new connection.
TEST_F(Restoring, ACountBelowWhatWasTakenIsSentTheRestAgain)
{
    Connect();
    proxy_.Hold();
    proxy_.Cut();
    ASSERT_TRUE(RunUntil([this] { return host.link->Down(); }, clock_, 5000));
    RawCaller forgetful(QHostAddress::LocalHost, host_.Port());
    ASSERT_TRUE(forgetful.Connected());
    forgetful.socket.write(FrameOf(GreetingPayload({ProtocolVersion, host.link->Token(), 0})));
    // Its greeting, then the host's Coin commit and Coin open once more.
    ASSERT_TRUE(RunUntil([&] { return forgetful.frames.size() >= 3; }, clock_, 3000));
    std::vector<MessageKind> kinds;
    for (const QByteArray& frame : forgetful.frames)
        if (const auto message = DecodeMessage(frame); message && KindOf(*message) != MessageKind::Keepalive)
            kinds.push_back(KindOf(*message));
    EXPECT_EQ(kinds, (std::vector<MessageKind>{MessageKind::Hello, MessageKind::CoinCommit, MessageKind::CoinOpen}));
    EXPECT_FALSE(host.link->Down());
    EXPECT_FALSE(host.events.broken);
    EXPECT_NE(host.session->Step(), SessionStep::Ended);
}

// Between a decided match and another, a connection that ends, however it
// ends, is the opponent going: nothing counts down, the joiner does not call
// again, and the decided match stands on both sides.
class ClosedAfterTheVictory : public Restoring, public ::testing::WithParamInterface<const char*> {};

TEST_P(ClosedAfterTheVictory, IsTheOpponentLeavingAndNotABreak)
{
    Connect();
    Place(host);
    Place(joiner);
    ExpectPlayedOut();
    const int connections = proxy_.Connections();
    std::vector<Side*> leftBehind;
    const std::string how = GetParam();
    if (how == "cut") {
        proxy_.Cut(); // a reset on both ends
        leftBehind = {&host, &joiner};
    } else {
        // The side closes as it is, with no Leave: its session and link go.
        Side& closing = how == "the joiner closes" ? joiner : host;
        closing.session.reset();
        closing.link.reset();
        leftBehind = {how == "the joiner closes" ? &host : &joiner};
    }
    for (Side* side : leftBehind) {
        ASSERT_TRUE(RunUntil([side] { return side->events.log.back() == "left"; }, clock_, 1000))
            << "the other side's going is told at once";
        EXPECT_FALSE(side->events.broken);
        EXPECT_TRUE(*side->events.won != *(side == &host ? joiner : host).events.won) << "the match stands";
        EXPECT_EQ(side->session->Step(), SessionStep::Ended);
        EXPECT_FALSE(side->link->Down()) << "no countdown for a match that is over";
    }
    RunFor(clock_, 20000);
    EXPECT_EQ(proxy_.Connections(), connections) << "the joiner called again";
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosedAfterTheVictory, ::testing::Values("the joiner closes", "the host closes", "cut"),
                         [](const auto& info) { return CaseName(info.param); });

// A host whose first caller begins the match, greeted with its token, and
// who meets each later caller, the joiner's tries, as `meetTry` says. The
// joiner is left rejoining from the break on for `ms` of the virtual clock;
// the moments of its tries are counted from the break.
struct RejoinRun {
    std::vector<std::uint64_t> tries;
    bool rejoined = false;
};

RejoinRun RejoinFor(const ResumeToken& token, std::uint64_t ms, const std::function<void(QTcpSocket*)>& meetTry)
{
    RejoinRun run;
    VirtualClock clock;
    QTcpServer host;
    EXPECT_TRUE(host.listen(QHostAddress::LocalHost));
    std::vector<std::uint64_t> at;
    bool matchBegun = false;
    QObject::connect(&host, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* caller = host.nextPendingConnection()) {
            if (matchBegun) {
                at.push_back(clock.NowMs());
                meetTry(caller);
                continue;
            }
            matchBegun = true;
            QObject::connect(caller, &QTcpSocket::readyRead, caller, [caller, &token] {
                caller->readAll();
                caller->write(FrameOf(GreetingPayload({ProtocolVersion, token, std::nullopt})));
            });
        }
    });
    MatchJoiner joiner{clock};
    TcpLink* first = nullptr;
    QObject::connect(&joiner, &MatchJoiner::Joined, [&first](TcpLink* link) { first = link; });
    joiner.Join(QStringLiteral("127.0.0.1"), host.serverPort());
    EXPECT_TRUE(RunUntil([&] { return first != nullptr; }, clock, 5000));
    QObject::connect(&joiner, &MatchJoiner::Rejoined, [&run] { run.rejoined = true; });
    const std::uint64_t broken = clock.NowMs();
    joiner.KeepRejoining(token, [] { return quint64(0); });
    RunFor(clock, ms);
    for (std::uint64_t when : at)
        run.tries.push_back(when - broken);
    return run;
}

// A host that takes each try and drops it at once, before a word: the tries
// come at once after the break and then each its wait after the failure
// before it, 0.25 s, doubling to 4 s, and never beside them.
TEST(Rejoining, ATryDroppedAtOnceIsFollowedOnlyByTheNextWait)
{
    const RejoinRun run = RejoinFor(FreshToken(), 20000, [](QTcpSocket* caller) {
        caller->abort();
        caller->deleteLater();
    });
    EXPECT_FALSE(run.rejoined);
    EXPECT_EQ(run.tries, (std::vector<std::uint64_t>{0, 250, 750, 1750, 3750, 7750, 11750, 15750, 19750}));
}

// Its greeting answered with another match's token, a try fails as well,
// and the next waits its turn.
TEST(Rejoining, AGreetingWithAnotherTokenFailsTheTry)
{
    const ResumeToken token = FreshToken();
    ResumeToken other = token;
    other[0] ^= 1;
    const RejoinRun run = RejoinFor(token, 2000, [other](QTcpSocket* caller) {
        QObject::connect(caller, &QTcpSocket::readyRead, caller, [caller, other] {
            caller->readAll();
            caller->write(FrameOf(GreetingPayload({ProtocolVersion, other, std::uint64_t(0)})));
        });
    });
    EXPECT_FALSE(run.rejoined) << "taken back by another match's greeting";
    EXPECT_EQ(run.tries, (std::vector<std::uint64_t>{0, 250, 750, 1750}));
}

} // namespace
