// Real sockets in one process, on loopback only (127.0.0.1 and ::1): whole
// matches, a second opponent refused, a silent peer noticed by the keepalive,
// bad callers dropped while the host waits on, idle callers unable to keep a
// joiner out, a version mismatch told to both sides. The links keep time on a
// virtual clock, so the program's own limits pass in milliseconds; the
// sockets are real.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "net_test_access.h"
#include "match_host.h"
#include "match_joiner.h"
#include "raw_caller.h"
#include "run_until.h"
#include "session_fixture.h"

namespace {

const QList<QHostAddress> Loopback = {QHostAddress::LocalHost, QHostAddress::LocalHostIPv6};

// A network side with its session, made when its link is ready.
struct NetSide {
    NetSide(int player, std::uint32_t seed) : player(player), fleet(SeededFleet(seed)), honest(seed + 1)
    {
        events.onTossed = [this] { session->FleetPlaced(fleet); };
    }
    void Start(TcpLink* link) { session = std::make_unique<ObservedSession>(*link, RoleOf(player), events, HostFirstCoin); }
    bool Over() const { return !events.log.empty() && events.log.back() == "over"; }

    int player;
    Board fleet;
    HonestPlayer honest;
    RecordingObserver events;
    std::unique_ptr<ObservedSession> session;
};

class WholeMatch : public ::testing::TestWithParam<const char*> {};

TEST_P(WholeMatch, IsPlayedToAVictoryOverLoopback)
{
    VirtualClock clock;
    MatchHost host{clock};
    ASSERT_TRUE(host.Listen(0, Loopback)) << host.ErrorText().toStdString();
    NetSide first(1, 31), second(2, 32);
    QObject::connect(&host, &MatchHost::OpponentArrived, [&](TcpLink* link) { first.Start(link); });
    // A name is looked up in real time, which the virtual clock knows
    // nothing of: the limit on connecting is put out of its reach.
    LinkTimings lookupAllowed;
    lookupAllowed.connectMs = 24 * 3600 * 1000;
    MatchJoiner joiner{clock, lookupAllowed};
    QObject::connect(&joiner, &MatchJoiner::Joined, [&](TcpLink* link) { second.Start(link); });
    joiner.Join(QString::fromLatin1(GetParam()), host.Port());

    const bool over = RunUntil(
        [&] {
            if (first.session)
                first.honest.Move(*first.session);
            if (second.session)
                second.honest.Move(*second.session);
            return first.Over() && second.Over();
        }, clock, 20000);
    ASSERT_TRUE(over) << "host: " << first.events.log.size() << " events, joiner: " << second.events.log.size();
    ASSERT_TRUE(first.events.won && second.events.won);
    EXPECT_NE(*first.events.won, *second.events.won) << "one side won";
    EXPECT_FALSE(first.events.broken);
    EXPECT_FALSE(second.events.broken);
}

INSTANTIATE_TEST_SUITE_P(Loopback, WholeMatch, ::testing::Values("127.0.0.1", "::1", "localhost"),
                         [](const auto& info) {
                             return std::string(info.index == 0 ? "IPv4" : info.index == 1 ? "IPv6" : "Name");
                         });

TEST(Host, RefusesASecondOpponentPolitelyAndPlaysOn)
{
    VirtualClock clock;
    MatchHost host{clock};
    ASSERT_TRUE(host.Listen(0, Loopback));
    NetSide first(1, 1), second(2, 2);
    QObject::connect(&host, &MatchHost::OpponentArrived, [&](TcpLink* link) { first.Start(link); });
    MatchJoiner joiner{clock};
    QObject::connect(&joiner, &MatchJoiner::Joined, [&](TcpLink* link) { second.Start(link); });
    joiner.Join("127.0.0.1", host.Port());
    ASSERT_TRUE(RunUntil([&] { return first.session && second.session; }, clock, 5000));

    std::optional<HandshakeFailure> refused;
    MatchJoiner intruder{clock};
    QObject::connect(&intruder, &MatchJoiner::Failed, [&](HandshakeFailure why, quint64) { refused = why; });
    intruder.Join("::1", host.Port());
    ASSERT_TRUE(RunUntil([&] { return refused.has_value(); }, clock, 5000));
    EXPECT_EQ(*refused, HandshakeFailure::Busy);

    // The match is untouched: both fleets placed, and the first salvo lands.
    ASSERT_TRUE(RunUntil([&] { return first.session->Step() == SessionStep::OurAim; }, clock, 5000));
    ASSERT_TRUE(first.session->Fire({Cell{0, 0}}));
    EXPECT_TRUE(RunUntil([&] { return !first.events.log.empty() && first.events.log.back() == "answered"; }, clock, 5000));
    EXPECT_EQ(second.events.log.back(), "fired");
}

TEST(Keepalive, ASilentPeerIsNoticedWithinTenSeconds)
{
    VirtualClock clock;
    MatchHost host{clock}; // the program's own timings
    ASSERT_TRUE(host.Listen(0, Loopback));
    NetSide first(1, 1);
    std::uint64_t greetedAt = 0;
    QObject::connect(&host, &MatchHost::OpponentArrived, [&](TcpLink* link) {
        greetedAt = clock.NowMs();
        first.Start(link);
    });
    // It greets, then says nothing more; its socket stays open.
    RawCaller silent(QHostAddress::LocalHost, host.Port());
    ASSERT_TRUE(silent.Connected());
    silent.socket.write(FrameOf(GreetingPayload()));
    ASSERT_TRUE(RunUntil([&] { return first.session != nullptr; }, clock, 3000));
    ASSERT_TRUE(RunUntil([&] { return !first.events.log.empty() && first.events.log.back() == "lost"; }, clock, 12000));
    const std::uint64_t detected = clock.NowMs() - greetedAt;
    EXPECT_EQ(detected, std::uint64_t(LinkTimings{}.silenceMs)) << "noticed once nothing came for nine seconds";
    // The keepalives were flowing to the silent peer all along.
    int keepalives = 0;
    for (const QByteArray& frame : silent.frames)
        keepalives += frame == EncodeMessage(KeepaliveMessage{});
    EXPECT_GE(keepalives, 3);
    EXPECT_TRUE(RunUntil([&] { return silent.Gone(); }, clock, 3000)) << "the host closes the connection";
}

TEST(Keepalive, KeepsAQuietMatchAlive)
{
    VirtualClock clock;
    MatchHost host{clock};
    ASSERT_TRUE(host.Listen(0, Loopback));
    NetSide first(1, 1), second(2, 2);
    QObject::connect(&host, &MatchHost::OpponentArrived, [&](TcpLink* link) { first.Start(link); });
    MatchJoiner joiner{clock};
    QObject::connect(&joiner, &MatchJoiner::Joined, [&](TcpLink* link) { second.Start(link); });
    joiner.Join("::1", host.Port());
    ASSERT_TRUE(RunUntil([&] { return first.session && second.session; }, clock, 5000));
    // Nobody moves for four silence limits: a human may think that long.
    RunFor(clock, 4 * std::uint64_t(LinkTimings{}.silenceMs));
    EXPECT_EQ(first.session->Step(), SessionStep::OurAim);
    EXPECT_EQ(second.session->Step(), SessionStep::TheirAim);
}

TEST(Host, DropsBadCallersAndWaitsOn)
{
    VirtualClock clock;
    MatchHost host{clock};
    ASSERT_TRUE(host.Listen(0, Loopback));
    int arrivals = 0;
    NetSide first(1, 1), second(2, 2);
    QObject::connect(&host, &MatchHost::OpponentArrived, [&](TcpLink* link) {
        ++arrivals;
        first.Start(link);
    });

    RawCaller garbage(QHostAddress::LocalHost, host.Port());
    RawCaller huge(QHostAddress::LocalHostIPv6, host.Port());
    RawCaller mute(QHostAddress::LocalHost, host.Port());
    RawCaller wrongMessage(QHostAddress::LocalHostIPv6, host.Port());
    ASSERT_TRUE(garbage.Connected() && huge.Connected() && mute.Connected() && wrongMessage.Connected());
    garbage.socket.write("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    huge.socket.write(QByteArray::fromHex("7fffffff") + QByteArray(1000, 'A'));
    wrongMessage.socket.write(FrameOf(EncodeMessage(PassMessage{})));
    const std::uint64_t sent = clock.NowMs();
    EXPECT_TRUE(RunUntil([&] { return garbage.Gone() && huge.Gone() && wrongMessage.Gone(); }, clock, 2000));
    EXPECT_EQ(clock.NowMs(), sent) << "garbage is dropped at once, not at the timeout";
    EXPECT_TRUE(RunUntil([&] { return mute.Gone(); }, clock, LinkTimings{}.handshakeMs))
        << "the silent caller is dropped at the handshake timeout";
    EXPECT_EQ(clock.NowMs() - sent, std::uint64_t(LinkTimings{}.handshakeMs));
    for (RawCaller* caller : {&garbage, &huge, &mute, &wrongMessage})
        EXPECT_TRUE(caller->frames.empty()) << "a stranger hears nothing from the host";
    EXPECT_EQ(arrivals, 0);
    EXPECT_TRUE(RunUntil([&] { return NetTestAccess::PendingCallers(host) == 0; }, clock, 1000));

    MatchJoiner joiner{clock};
    QObject::connect(&joiner, &MatchJoiner::Joined, [&](TcpLink* link) { second.Start(link); });
    joiner.Join("127.0.0.1", host.Port());
    EXPECT_TRUE(RunUntil([&] { return first.session && second.session; }, clock, 5000));
    EXPECT_EQ(arrivals, 1);
}

TEST(Host, DropsTheCallerThatHasWaitedLongestForANewcomer)
{
    VirtualClock clock;
    MatchHost host{clock}; // the program's own timings: nobody here times out
    ASSERT_TRUE(host.Listen(0, Loopback));
    std::vector<std::unique_ptr<RawCaller>> callers;
    // One at a time, so that the host's order of arrival is ours.
    const auto call = [&] {
        const int waiting = NetTestAccess::PendingCallers(host);
        callers.push_back(std::make_unique<RawCaller>(QHostAddress::LocalHost, host.Port()));
        return callers.back()->Connected() &&
               RunUntil([&] { return NetTestAccess::PendingCallers(host) == std::min(waiting + 1, MatchHost::MaxPendingCallers); }, clock, 3000);
    };
    for (int i = 0; i < MatchHost::MaxPendingCallers; ++i)
        ASSERT_TRUE(call()) << "caller " << i;

    for (std::size_t dropped : {0u, 1u}) {
        ASSERT_TRUE(call());
        ASSERT_TRUE(RunUntil([&] { return callers[dropped]->Gone(); }, clock, 3000)) << "caller " << dropped;
        RunFor(clock, 200);
        for (std::size_t i = dropped + 1; i < callers.size(); ++i)
            EXPECT_FALSE(callers[i]->Gone()) << "caller " << i << " after caller " << dropped << " was dropped";
        EXPECT_EQ(NetTestAccess::PendingCallers(host), MatchHost::MaxPendingCallers);
    }

    // The newest, greeting, is the opponent.
    bool arrived = false;
    QObject::connect(&host, &MatchHost::OpponentArrived, [&](TcpLink*) { arrived = true; });
    callers.back()->socket.write(FrameOf(GreetingPayload()));
    ASSERT_TRUE(RunUntil([&] { return arrived && !callers.back()->frames.empty(); }, clock, 3000));
    ASSERT_EQ(callers.back()->frames.size(), 1u);
    EXPECT_EQ(ReadGreeting(callers.back()->frames[0]).verdict, GreetingVerdict::Welcome);
}

TEST(Host, LetsAJoinerInPastIdleCallersRenewedBeforeTheyTimeOut)
{
    VirtualClock clock;
    MatchHost host{clock}; // the program's own timings: 5 s to greet
    ASSERT_TRUE(host.Listen(0, Loopback));
    const int renewMs = LinkTimings{}.handshakeMs - 1000;
    std::vector<std::unique_ptr<RawCaller>> idle(MatchHost::MaxPendingCallers);
    int renewals = 0;
    const auto renew = [&] {
        for (auto& caller : idle)
            caller = std::make_unique<RawCaller>(QHostAddress::LocalHost, host.Port());
        ++renewals;
    };
    renew();
    const std::unique_ptr<Timer> renewal = clock.NewTimer(renew);
    renewal->SetInterval(renewMs);
    renewal->Start();
    // Once renewed, every place for a caller is held by one that never greets.
    ASSERT_TRUE(RunUntil([&] { return renewals == 2 && NetTestAccess::PendingCallers(host) == MatchHost::MaxPendingCallers; }, clock, renewMs + 3000));

    bool arrived = false;
    QObject::connect(&host, &MatchHost::OpponentArrived, [&](TcpLink*) { arrived = true; });
    std::optional<HandshakeFailure> failed;
    bool joined = false;
    MatchJoiner joiner{clock};
    QObject::connect(&joiner, &MatchJoiner::Joined, [&](TcpLink*) { joined = true; });
    QObject::connect(&joiner, &MatchJoiner::Failed, [&](HandshakeFailure why, quint64) { failed = why; });
    joiner.Join("::1", host.Port());
    ASSERT_TRUE(RunUntil([&] { return (joined && arrived) || failed; }, clock, LinkTimings{}.handshakeMs))
        << "no match and no failure within the time to greet";
    EXPECT_FALSE(failed.has_value()) << "the joiner failed: " << int(*failed);
    EXPECT_TRUE(joined && arrived);
}

TEST(Host, EndsAMatchOnMalformedInputAndClosesTheConnection)
{
    VirtualClock clock;
    MatchHost host{clock};
    ASSERT_TRUE(host.Listen(0, Loopback));
    NetSide first(1, 1);
    QObject::connect(&host, &MatchHost::OpponentArrived, [&](TcpLink* link) { first.Start(link); });
    RawCaller peer(QHostAddress::LocalHostIPv6, host.Port());
    ASSERT_TRUE(peer.Connected());
    peer.socket.write(FrameOf(GreetingPayload()));
    ASSERT_TRUE(RunUntil([&] { return first.session != nullptr; }, clock, 3000));
    peer.socket.write(QByteArray::fromHex("00010000")); // 65,536 bytes announced
    ASSERT_TRUE(RunUntil([&] { return first.events.broken.has_value(); }, clock, 3000));
    EXPECT_EQ(*first.events.broken, NetRulesBroken(Violation::BadMessage));
    EXPECT_TRUE(RunUntil([&] { return peer.Gone(); }, clock, 3000));
}

TEST(Handshake, AVersionMismatchIsToldOnBothSides)
{
    VirtualClock clock;
    // The host hears of a caller of the first version, answers with its own version, and waits on.
    MatchHost host{clock};
    ASSERT_TRUE(host.Listen(0, Loopback));
    std::optional<quint64> rejected;
    QObject::connect(&host, &MatchHost::CallerRejected, [&](HandshakeFailure why, quint64 version) {
        EXPECT_EQ(why, HandshakeFailure::VersionMismatch);
        rejected = version;
    });
    RawCaller later(QHostAddress::LocalHost, host.Port());
    ASSERT_TRUE(later.Connected());
    later.socket.write(FrameOf(EncodeMessage(HelloMessage{1, std::nullopt, std::nullopt})));
    ASSERT_TRUE(RunUntil([&] { return rejected.has_value() && later.Gone(); }, clock, 3000));
    EXPECT_EQ(*rejected, 1u);
    ASSERT_EQ(later.frames.size(), 1u);
    const Greeting answer = ReadGreeting(later.frames[0]);
    EXPECT_EQ(answer.verdict, GreetingVerdict::Welcome) << "the host told its own version";
    EXPECT_EQ(NetTestAccess::Opponent(host), nullptr);

    // A joiner hears of a host of the first version.
    QTcpServer laterHost;
    ASSERT_TRUE(laterHost.listen(QHostAddress::LocalHostIPv6));
    QObject::connect(&laterHost, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = laterHost.nextPendingConnection();
        socket->write(FrameOf(EncodeMessage(HelloMessage{1, std::nullopt, std::nullopt})));
    });
    std::optional<std::pair<HandshakeFailure, quint64>> failed;
    MatchJoiner joiner{clock};
    QObject::connect(&joiner, &MatchJoiner::Failed, [&](HandshakeFailure why, quint64 v) { failed = {why, v}; });
    joiner.Join("::1", laterHost.serverPort());
    ASSERT_TRUE(RunUntil([&] { return failed.has_value(); }, clock, 3000));
    EXPECT_EQ(failed->first, HandshakeFailure::VersionMismatch);
    EXPECT_EQ(failed->second, 1u);
}

TEST(Handshake, AJoinerTellsAStrangerASilentHostAndAClosedPort)
{
    VirtualClock clock;
    struct Case {
        const char* what;
        QByteArray reply; // empty: the server says nothing
        HandshakeFailure expected;
    };
    for (const Case& c : {Case{"a web server", "HTTP/1.1 400 Bad Request\r\n\r\n", HandshakeFailure::Stranger},
                          Case{"a silent server", {}, HandshakeFailure::NoAnswer}}) {
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            QTcpSocket* socket = server.nextPendingConnection();
            if (!c.reply.isEmpty())
                socket->write(c.reply);
        });
        std::optional<HandshakeFailure> failed;
        MatchJoiner joiner{clock};
        QObject::connect(&joiner, &MatchJoiner::Failed, [&](HandshakeFailure why, quint64) { failed = why; });
        joiner.Join("127.0.0.1", server.serverPort());
        ASSERT_TRUE(RunUntil([&] { return failed.has_value(); }, clock, LinkTimings{}.connectMs)) << c.what;
        EXPECT_EQ(*failed, c.expected) << c.what;
    }

    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    std::optional<HandshakeFailure> failed;
    MatchJoiner joiner{clock};
    QObject::connect(&joiner, &MatchJoiner::Failed, [&](HandshakeFailure why, quint64) { failed = why; });
    joiner.Join("127.0.0.1", closedPort);
    ASSERT_TRUE(RunUntil([&] { return failed.has_value(); }, clock, 4000));
    EXPECT_EQ(*failed, HandshakeFailure::ConnectFailed);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
