// Random and mutated frames into the decoder and into live matches. Nothing
// may crash, leak or read out of bounds (the sanitizer build runs this), and
// every frame is either rejected cleanly or taken as the message it decodes to.
//
//   ZALPOGRAD_NET_FUZZ_FRAMES   frames into the decoder (1,000,000)
//   ZALPOGRAD_NET_FUZZ_MATCHES  matches with mutated frames (3,000)
//   ZALPOGRAD_NET_FUZZ_SEED     the seed (1); a failure names it
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "net_test_access.h"
#include "frame_reader.h"
#include "session_fixture.h"

namespace {

std::uint32_t EnvOr(const char* name, std::uint32_t fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::uint32_t(std::strtoul(text, nullptr, 10)) : fallback;
}

class Fuzzer {
public:
    explicit Fuzzer(std::uint32_t seed) : random_([seed] { return seed; }) { random_.ReseedFromClock(); }

    std::uint32_t Below(std::uint32_t n) { return random_.Below(n); }
    bool OneIn(std::uint32_t n) { return Below(n) == 0; }
    std::uint8_t Byte() { return std::uint8_t(Below(256)); }

    // The long kinds come rarely: they cost the most and hide the least.
    Message AnyMessage()
    {
        std::uint32_t kind = Below(12);
        if ((kind == 1 || kind == 5 || kind == 6) && !OneIn(6))
            kind = 2 + Below(2);
        switch (kind) {
        case 0: {
            HelloMessage m{OneIn(3) ? Below(5) : ProtocolVersion, std::nullopt, std::nullopt};
            if (m.version == ProtocolVersion && OneIn(2)) {
                m.token.emplace();
                (*m.token)[Below(TokenSize)] = Byte();
                if (OneIn(2))
                    m.received = OneIn(2) ? Below(1000) : std::numeric_limits<std::uint64_t>::max();
            }
            return m;
        }
        case 1: {
            CommitMessage m;
            m.digests.resize(CellCount);
            for (Digest& d : m.digests)
                d[Below(DigestSize)] = Byte();
            return m;
        }
        case 2: {
            SalvoMessage m;
            for (std::uint32_t n = Below(MaxSalvoSize + 1); n > 0; --n)
                m.cells.push_back(CellIndex(Below(CellCount)));
            return m;
        }
        case 3: {
            AnswerMessage m;
            for (std::uint32_t n = Below(MaxSalvoSize + 1); n > 0; --n) {
                Opening o{CellIndex(Below(CellCount)), std::uint8_t(Below(2)), {}};
                o.salt[Below(SaltSize)] = Byte();
                m.openings.push_back(o);
            }
            return m;
        }
        case 4:
            return PassMessage{};
        case 5:
            return AnyFleet();
        case 6:
            return OneIn(2) ? LeaveMessage{} : LeaveMessage{AnyFleet()};
        case 7:
            return KeepaliveMessage{};
        case 8:
            return BusyMessage{};
        case 9: {
            CoinCommitMessage m;
            m.digest[Below(DigestSize)] = Byte();
            return m;
        }
        case 10: {
            CoinOpenMessage m;
            m.coin[Below(CoinSize)] = Byte();
            return m;
        }
        default:
            return AgainMessage{};
        }
    }

    RevealMessage AnyFleet()
    {
        RevealMessage m;
        for (std::uint32_t n = Below(ShipCount + 1); n > 0; --n)
            m.ships.push_back(MakeShipPlace(std::int32_t(Below(GridSize)), std::int32_t(Below(GridSize)),
                                            std::uint8_t(Below(4))));
        m.salts.resize(CellCount);
        return m;
    }

    QByteArray Mutated(QByteArray bytes)
    {
        const std::uint32_t steps = 1 + Below(3);
        for (std::uint32_t s = 0; s < steps; ++s) {
            const auto size = std::uint32_t(bytes.size());
            switch (Below(9)) {
            case 0: // flip a bit
                if (size)
                    bytes[Below(size)] ^= char(1 << Below(8));
                break;
            case 1: // a byte that means much in CBOR
                if (size) {
                    static const char telling[] = {'\x00', '\x17', '\x18', '\x19', '\x1a', '\x1b', '\x1f', '\x40', '\x5b',
                                                   '\x5f', '\x60', '\x7f', '\x80', '\x9b', '\x9f', '\xa0', '\xbf', '\xc0',
                                                   '\xd8', '\xf4', '\xf6', '\xf7', '\xf9', '\xfb', '\xff'};
                    bytes[Below(size)] = telling[Below(sizeof telling)];
                }
                break;
            case 2: // insert
                bytes.insert(Below(size + 1), QByteArray(1 + Below(8), char(Byte())));
                break;
            case 3: // delete
                if (size)
                    bytes.remove(Below(size), 1 + Below(8));
                break;
            case 4: // truncate
                bytes.truncate(Below(size + 1));
                break;
            case 5: // repeat a piece
                if (size) {
                    const std::uint32_t at = Below(size);
                    bytes.insert(Below(size), bytes.mid(at, 1 + Below(16)));
                }
                break;
            case 6: // splice another message in
                bytes = bytes.left(Below(size + 1)) + EncodeMessage(AnyMessage()).mid(Below(16));
                break;
            case 7: // noise
                bytes = QByteArray(Below(64), Qt::Uninitialized);
                for (char& c : bytes)
                    c = char(Byte());
                break;
            default: // a field out of its range, written where a small one was
                if (size) {
                    const std::uint32_t at = Below(size);
                    if (std::uint8_t(bytes[at]) < 0x18)
                        bytes[at] = char(0x18 + Below(8));
                }
                break;
            }
        }
        return bytes;
    }

private:
    Random random_;
};

// The decoder never gives a message that breaks a range.
::testing::AssertionResult InRange(const Message& message)
{
    if (const auto* m = std::get_if<CommitMessage>(&message); m && m->digests.size() != std::size_t(CellCount))
        return ::testing::AssertionFailure() << "commitment of " << m->digests.size();
    if (const auto* m = std::get_if<SalvoMessage>(&message)) {
        if (m->cells.size() > std::size_t(MaxSalvoSize))
            return ::testing::AssertionFailure() << "salvo of " << m->cells.size();
        for (CellIndex c : m->cells)
            if (c >= CellCount)
                return ::testing::AssertionFailure() << "cell " << c;
    }
    if (const auto* m = std::get_if<AnswerMessage>(&message)) {
        if (m->openings.size() > std::size_t(MaxSalvoSize))
            return ::testing::AssertionFailure() << "answer of " << m->openings.size();
        for (const Opening& o : m->openings)
            if (o.cell >= CellCount || o.content > ContentDeck)
                return ::testing::AssertionFailure() << "opening " << o.cell << "/" << int(o.content);
    }
    const RevealMessage* fleet = std::get_if<RevealMessage>(&message);
    if (const auto* leave = std::get_if<LeaveMessage>(&message); leave && leave->reveal)
        fleet = &*leave->reveal;
    if (const auto* m = fleet) {
        if (m->ships.size() > ShipCount || m->salts.size() != std::size_t(CellCount))
            return ::testing::AssertionFailure() << "reveal of " << m->ships.size() << " ships";
        for (const ShipPlace& s : m->ships)
            if (!InsideGrid(s.x, s.y) || s.orientation > 3)
                return ::testing::AssertionFailure() << "ship at " << s.x << "," << s.y;
    }
    return ::testing::AssertionSuccess();
}

TEST(Fuzz, RandomAndMutatedFramesIntoTheDecoder)
{
    const std::uint32_t seed = EnvOr("ZALPOGRAD_NET_FUZZ_SEED", 1);
    const std::uint32_t count = EnvOr("ZALPOGRAD_NET_FUZZ_FRAMES", 1000000);
    Fuzzer fuzz(seed);
    std::uint32_t accepted = 0, rejected = 0, badFrames = 0;
    FrameReader reader;
    for (std::uint32_t i = 0; i < count; ++i) {
        QByteArray payload = fuzz.OneIn(8) ? EncodeMessage(fuzz.AnyMessage()) : fuzz.Mutated(EncodeMessage(fuzz.AnyMessage()));
        QByteArray frame;
        if (payload.isEmpty() || payload.size() > MaxFrameSize || fuzz.OneIn(64)) {
            frame = fuzz.Mutated(FrameOf(QByteArray(1, '\x80')) + payload); // a broken stream
        } else {
            frame = FrameOf(payload);
        }
        // Fed in pieces of any size, as a socket would.
        std::vector<QByteArray> got;
        for (qsizetype at = 0; at < frame.size() && reader.State() == FrameReader::Status::Ok;) {
            const qsizetype n = std::min<qsizetype>(frame.size() - at, 1 + fuzz.Below(4096));
            at += reader.Feed(QByteArrayView(frame.constData() + at, n), [&](const QByteArray& p) {
                got.push_back(p);
                return true;
            });
        }
        if (reader.State() != FrameReader::Status::Ok || reader.MidFrame()) {
            ++badFrames;
            reader = FrameReader();
        }
        for (const QByteArray& p : got) {
            ASSERT_LE(p.size(), MaxFrameSize);
            const std::optional<Message> message = DecodeMessage(p);
            if (!message) {
                ++rejected;
                continue;
            }
            ++accepted;
            ASSERT_TRUE(InRange(*message)) << "seed " << seed << ", frame " << i << ": " << p.toHex().constData();
            const std::optional<Message> again = DecodeMessage(EncodeMessage(*message));
            ASSERT_TRUE(again && *again == *message) << "seed " << seed << ", frame " << i;
        }
    }
    std::printf("%u frames, seed %u: %u messages taken, %u rejected, %u broken streams\n", count, seed, accepted,
                rejected, badFrames);
    EXPECT_GT(accepted, 0u);
    EXPECT_GT(rejected, 0u);
}

// Sits between a link and its session and mutates some of what arrives; after
// each frame it checks that the session rejected it cleanly or took it.
class TamperingReceiver final : public LinkReceiver {
public:
    TamperingReceiver(Fuzzer& fuzz, RecordingObserver& events, std::uint32_t oneIn)
        : fuzz_(fuzz), events_(events), oneIn_(oneIn)
    {
    }
    void Attach(ObservedSession* session, MatchLink& link)
    {
        session_ = session;
        link.SetReceiver(this);
    }

    void MessageReceived(const QByteArray& payload) override
    {
        const QByteArray arrived = fuzz_.OneIn(oneIn_) ? (++mutated, fuzz_.Mutated(payload)) : payload;
        ++frames;
        const std::size_t eventsBefore = events_.log.size();
        const bool endedBefore = session_->Step() == SessionStep::Ended;
        session_->MessageReceived(arrived);
        if (endedBefore) {
            EXPECT_EQ(events_.log.size(), eventsBefore) << "an ended session spoke again";
            return;
        }
        if (!DecodeMessage(arrived)) {
            // Rejected cleanly: ended, with the reason a broken message has.
            EXPECT_EQ(session_->Step(), SessionStep::Ended);
            EXPECT_EQ(events_.broken, NetRulesBroken(Violation::BadMessage));
        }
    }
    void LinkEnded(LinkEnd why) override { session_->LinkEnded(why); }

    int frames = 0;
    int mutated = 0;

private:
    Fuzzer& fuzz_;
    RecordingObserver& events_;
    std::uint32_t oneIn_;
    ObservedSession* session_ = nullptr;
};

void ExpectSound(const MatchSession& session)
{
    EXPECT_GE(session.OurIntactDecks(), 0);
    EXPECT_LE(session.OurIntactDecks(), FleetDecks);
    EXPECT_GE(session.TheirIntactDecks(), 0);
    EXPECT_LE(session.TheirIntactDecks(), FleetDecks);
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) {
            for (const CellGrid* sea : {&NetTestAccess::OursOpened(session), &NetTestAccess::TheirsOpened(session)}) {
                const std::uint8_t seen = (*sea)[x][y];
                EXPECT_TRUE(seen == CellWater || seen == CellHit || seen == CellMiss);
            }
        }
}

TEST(Fuzz, MutatedFramesIntoLiveMatches)
{
    const std::uint32_t seed = EnvOr("ZALPOGRAD_NET_FUZZ_SEED", 1);
    const std::uint32_t matches = EnvOr("ZALPOGRAD_NET_FUZZ_MATCHES", 3000);
    Fuzzer fuzz(seed);
    long frames = 0, mutated = 0, broken = 0, finished = 0;
    for (std::uint32_t m = 0; m < matches; ++m) {
        MemoryLinkPair link;
        RecordingObserver hostEvents, joinerEvents;
        ObservedSession host(link.First(), Role::Host, hostEvents);
        ObservedSession joiner(link.Second(), Role::Joiner, joinerEvents);
        // Each match the coin begins, the first and one more, is placed at once.
        hostEvents.onTossed = [&] { host.FleetPlaced(SeededFleet(m)); };
        joinerEvents.onTossed = [&] { joiner.FleetPlaced(SeededFleet(m + 1000000)); };
        int againsAsked = 0;
        // One frame in about a hundred is mutated: with the coin before each
        // match and now and then another match after it, about one session in
        // six gets a match to its end, the rest are broken off along the way.
        TamperingReceiver hostIn(fuzz, hostEvents, 100), joinerIn(fuzz, joinerEvents, 100);
        hostIn.Attach(&host, link.First());
        joinerIn.Attach(&joiner, link.Second());
        HonestPlayer hostPlayer(seed * 7919 + m), joinerPlayer(seed * 104729 + m);
        for (int round = 0; round < 2000; ++round) {
            const bool moved = link.DeliverAll() > 0;
            bool asked = false;
            for (ObservedSession* side : {&host, &joiner})
                if (againsAsked < 2 && side->Step() == SessionStep::Decided && fuzz.OneIn(2) && side->AskAgain()) {
                    ++againsAsked;
                    asked = true;
                }
            if (!hostPlayer.Move(host) && !joinerPlayer.Move(joiner) && !moved && !asked)
                break;
            if (fuzz.OneIn(500))
                (fuzz.OneIn(2) ? host : joiner).Leave();
        }
        ASSERT_TRUE(link.Idle()) << "seed " << seed << ", match " << m << " did not settle";
        ExpectSound(host);
        ExpectSound(joiner);
        if (hostEvents.won && joinerEvents.won) {
            EXPECT_NE(*hostEvents.won, *joinerEvents.won) << "seed " << seed << ", match " << m;
        }
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "seed " << seed << ", match " << m;
            return;
        }
        frames += hostIn.frames + joinerIn.frames;
        mutated += hostIn.mutated + joinerIn.mutated;
        broken += hostEvents.broken.has_value() + joinerEvents.broken.has_value();
        finished += std::count(hostEvents.log.begin(), hostEvents.log.end(), "over");
    }
    std::printf("%u matches, seed %u: %ld frames, %ld mutated, %ld rule breaks named, %ld matches won\n", matches,
                seed, frames, mutated, broken, finished);
}

} // namespace
