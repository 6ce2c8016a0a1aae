// The wire: every message kind through the encoder and back, the decoder's
// rejections field by field, the framing and the greeting.
#include <gtest/gtest.h>

#include <QCborStreamWriter>

#include "frame_reader.h"
#include "handshake.h"
#include "session_fixture.h"
#include "wire.h"

namespace {

Salt SaltOf(std::uint8_t b)
{
    Salt salt;
    salt.fill(b);
    return salt;
}

std::vector<Message> OneOfEachKind()
{
    RevealMessage reveal;
    for (const ShipPlace& ship : SeededFleet(7).ships.items)
        reveal.ships.push_back(ship);
    reveal.salts.assign(CellCount, SaltOf(0xA5));
    return {
        HelloMessage{},
        CommitMessage{std::vector<Digest>(CellCount, Digest{1, 2, 3})},
        SalvoMessage{{0, 399, 21, 200}},
        SalvoMessage{},
        AnswerMessage{{Opening{5, ContentDeck, SaltOf(1)}, Opening{399, ContentWater, SaltOf(2)}}},
        PassMessage{},
        reveal,
        LeaveMessage{},
        KeepaliveMessage{},
        BusyMessage{},
        HelloMessage{ProtocolVersion, ResumeToken{1, 2, 3}, std::nullopt},
        HelloMessage{ProtocolVersion, ResumeToken{4, 5, 6}, 70000},
        CoinCommitMessage{Digest{9, 8, 7}},
        CoinOpenMessage{Coin{0xff, 0, 0x80}},
        AgainMessage{},
        LeaveMessage{reveal},
    };
}

// CBOR written by hand, for what our encoder would never produce.
template <typename F>
QByteArray Cbor(F write)
{
    QByteArray bytes;
    QCborStreamWriter writer(&bytes);
    write(writer);
    return bytes;
}

} // namespace

TEST(Wire, EveryKindComesBackAsItWent)
{
    for (const Message& message : OneOfEachKind()) {
        const QByteArray payload = EncodeMessage(message);
        ASSERT_LE(payload.size(), MaxFrameSize);
        const auto decoded = DecodeMessage(payload);
        ASSERT_TRUE(decoded.has_value()) << "kind " << message.index();
        EXPECT_EQ(*decoded, message) << "kind " << message.index();
    }
}

TEST(Wire, TheLargestMessagesFitAFrame)
{
    // The commitment and a reveal are the two long ones; a frame holds either
    // with room, and nothing of the protocol needs more.
    const auto all = OneOfEachKind();
    EXPECT_EQ(EncodeMessage(all[1]).size(), 12805);
    EXPECT_EQ(EncodeMessage(all[6]).size(), 6430);
    EXPECT_EQ(EncodeMessage(all.back()).size(), 6430);
    EXPECT_LT(12805, MaxFrameSize);
}

// A receiver takes an integer, an array's length or a string's length in any
// width of CBOR's head, not only the shortest.
TEST(Wire, LengthsAndNumbersOfAnyWidthAreTaken)
{
    // A salvo of 21 and 399: its list's length in one extra byte, the cells in two and four.
    const Message salvo = SalvoMessage{{21, 399}};
    EXPECT_EQ(DecodeMessage(QByteArray::fromHex("820298021900151a0000018f")), salvo);
    // An answer whose salt's length takes two extra bytes and whose kind takes eight.
    const QByteArray answer =
        QByteArray::fromHex("82" "1b0000000000000003" "81" "83" "15" "01" "590010") + QByteArray(SaltSize, '\x07');
    Salt salt;
    salt.fill(7);
    const Message opened = AnswerMessage{{Opening{21, ContentDeck, salt}}};
    EXPECT_EQ(DecodeMessage(answer), opened);
}

TEST(Wire, FieldsOutOfRangeAreRejected)
{
    struct Case {
        const char* what;
        QByteArray payload;
    };
    const auto bare = [](quint64 kind, int extra) {
        return Cbor([&](QCborStreamWriter& w) {
            w.startArray(1 + extra);
            w.append(kind);
            for (int i = 0; i < extra; ++i)
                w.append(quint64(0));
            w.endArray();
        });
    };
    const auto salvo = [](std::vector<quint64> cells) {
        return Cbor([&](QCborStreamWriter& w) {
            w.startArray(2);
            w.append(quint64(MessageKind::Salvo));
            w.startArray(cells.size());
            for (quint64 c : cells)
                w.append(c);
            w.endArray();
            w.endArray();
        });
    };
    const auto answer = [](quint64 cell, quint64 content, qsizetype saltSize) {
        return Cbor([&](QCborStreamWriter& w) {
            w.startArray(2);
            w.append(quint64(MessageKind::Answer));
            w.startArray(1);
            w.startArray(3);
            w.append(cell);
            w.append(content);
            w.append(QByteArray(saltSize, 'x'));
            w.endArray();
            w.endArray();
            w.endArray();
        });
    };
    const auto reveal = [](std::vector<std::array<quint64, 3>> ships, qsizetype saltBytes) {
        return Cbor([&](QCborStreamWriter& w) {
            w.startArray(3);
            w.append(quint64(MessageKind::Reveal));
            w.startArray(ships.size());
            for (const auto& s : ships) {
                w.startArray(3);
                for (quint64 v : s)
                    w.append(v);
                w.endArray();
            }
            w.endArray();
            w.append(QByteArray(saltBytes, 's'));
            w.endArray();
        });
    };
    const auto hello = [](const char* magic, quint64 version, int items) {
        return Cbor([&](QCborStreamWriter& w) {
            w.startArray(items);
            w.append(quint64(MessageKind::Hello));
            w.append(QLatin1StringView(magic));
            w.append(version);
            for (int i = 3; i < items; ++i)
                w.append(quint64(i));
            w.endArray();
        });
    };
    std::vector<std::array<quint64, 3>> six(6, {0, 0, 0});
    const QByteArray valid = EncodeMessage(SalvoMessage{{1, 2}});

    const std::vector<Case> cases = {
        {"empty", {}},
        {"a bare integer", Cbor([](QCborStreamWriter& w) { w.append(quint64(4)); })},
        {"an unknown kind", bare(12, 0)},
        {"a negative kind", Cbor([](QCborStreamWriter& w) { w.startArray(1); w.append(qint64(-1)); w.endArray(); })},
        {"a map", Cbor([](QCborStreamWriter& w) { w.startMap(1); w.append(quint64(0)); w.append(quint64(4)); w.endMap(); })},
        {"an indefinite array", Cbor([](QCborStreamWriter& w) { w.startArray(); w.append(quint64(4)); w.endArray(); })},
        {"a tagged kind", Cbor([](QCborStreamWriter& w) { w.startArray(1); w.append(QCborTag(1)); w.append(quint64(4)); w.endArray(); })},
        {"a pass with a field", bare(4, 1)},
        {"another match asked with a field", bare(11, 1)},
        {"a leave with one field", bare(6, 1)},
        {"a coin's half of 31 bytes", Cbor([](QCborStreamWriter& w) {
             w.startArray(2);
             w.append(quint64(MessageKind::CoinOpen));
             w.append(QByteArray(CoinSize - 1, 'c'));
             w.endArray();
         })},
        {"a coin's digest of 33 bytes", Cbor([](QCborStreamWriter& w) {
             w.startArray(2);
             w.append(quint64(MessageKind::CoinCommit));
             w.append(QByteArray(DigestSize + 1, 'c'));
             w.endArray();
         })},
        {"trailing bytes", valid + QByteArray(1, '\0')},
        {"two messages in one", valid + valid},
        {"a cell past the sea", salvo({400})},
        {"a salvo of 25", salvo(std::vector<quint64>(25, 1))},
        {"content 2", answer(3, 2, SaltSize)},
        {"a short salt", answer(3, 1, SaltSize - 1)},
        {"a long salt", answer(3, 1, SaltSize + 1)},
        {"seven ships", reveal(std::vector<std::array<quint64, 3>>(7, {0, 0, 0}), SaltSize * CellCount)},
        {"a ship at x 20", reveal({{20, 0, 0}}, SaltSize * CellCount)},
        {"orientation 4", reveal({{0, 0, 4}}, SaltSize * CellCount)},
        {"399 salts", reveal(six, SaltSize * (CellCount - 1))},
        {"a commitment of 399 digests", Cbor([](QCborStreamWriter& w) {
             w.startArray(2);
             w.append(quint64(MessageKind::Commit));
             w.append(QByteArray(DigestSize * (CellCount - 1), 'd'));
             w.endArray();
         })},
        {"a wrong magic word", hello("ZALPOGRAF", ProtocolVersion, 3)},
        {"a greeting of our version with more", hello(ProtocolMagic, ProtocolVersion, 4)},
        {"a text string for bytes", Cbor([](QCborStreamWriter& w) {
             w.startArray(2);
             w.append(quint64(MessageKind::Commit));
             w.append(QString(DigestSize * CellCount, QChar('d')));
             w.endArray();
         })},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(DecodeMessage(c.payload).has_value()) << c.what;
}

TEST(Wire, EveryCutOfAMessageIsRejected)
{
    for (const Message& message : OneOfEachKind()) {
        const QByteArray payload = EncodeMessage(message);
        for (qsizetype n = 0; n < payload.size(); n += 1 + n / 16)
            EXPECT_FALSE(DecodeMessage(payload.left(n)).has_value()) << "kind " << message.index() << ", " << n << " bytes";
    }
}

TEST(Greeting, TellsOursAMismatchABusyHostAndAStranger)
{
    EXPECT_EQ(ReadGreeting(GreetingPayload()).verdict, GreetingVerdict::Welcome);
    EXPECT_EQ(ReadGreeting(BusyPayload()).verdict, GreetingVerdict::Busy);
    EXPECT_EQ(ReadGreeting(EncodeMessage(PassMessage{})).verdict, GreetingVerdict::Stranger);
    EXPECT_EQ(ReadGreeting(QByteArray("GET / HTTP/1.1\r\n")).verdict, GreetingVerdict::Stranger);

    // A later version may say more after its number; the number is still read.
    const QByteArray later = Cbor([](QCborStreamWriter& w) {
        w.startArray(5);
        w.append(quint64(MessageKind::Hello));
        w.append(QLatin1StringView(ProtocolMagic));
        w.append(quint64(3));
        w.append(QByteArray("whatever"));
        w.startMap(0);
        w.endMap();
        w.endArray();
    });
    const Greeting greeting = ReadGreeting(later);
    EXPECT_EQ(greeting.verdict, GreetingVerdict::VersionMismatch);
    EXPECT_EQ(greeting.version, 3u);
    // The first version's greeting is a mismatch to ours.
    EXPECT_EQ(ReadGreeting(QByteArray::fromHex("8300695a414c504f4752414401")).version, 1u);
    EXPECT_EQ(ReadGreeting(QByteArray::fromHex("8300695a414c504f4752414401")).verdict, GreetingVerdict::VersionMismatch);
}

TEST(Greeting, ATokenIsTheMatchsOnlyWhenEveryByteIs)
{
    const ResumeToken token = FreshToken();
    EXPECT_TRUE(SameToken(token, token));
    for (std::size_t at : {std::size_t{0}, std::size_t{7}, token.size() - 1}) {
        ResumeToken other = token;
        other[at] ^= 0x01;
        EXPECT_FALSE(SameToken(token, other)) << "differing at byte " << at;
    }
    EXPECT_NE(FreshToken(), FreshToken());
}

TEST(Frames, ArriveWholeHoweverTheStreamIsCut)
{
    QByteArray stream;
    std::vector<QByteArray> sent;
    for (const Message& message : OneOfEachKind()) {
        sent.push_back(EncodeMessage(message));
        stream += FrameOf(sent.back());
    }
    for (qsizetype step : {qsizetype(1), qsizetype(3), qsizetype(4), qsizetype(1000), stream.size()}) {
        FrameReader reader;
        std::vector<QByteArray> got;
        for (qsizetype at = 0; at < stream.size(); at += step) {
            const QByteArrayView chunk = QByteArrayView(stream).sliced(at, std::min(step, stream.size() - at));
            EXPECT_EQ(reader.Feed(chunk, [&](const QByteArray& p) { got.push_back(p); return true; }), chunk.size());
        }
        EXPECT_EQ(got, sent) << "chunks of " << step;
        EXPECT_FALSE(reader.MidFrame());
    }
}

TEST(Frames, ALengthPastTheLimitOrZeroIsRefusedBeforeItsBody)
{
    struct Case {
        QByteArray header;
        FrameReader::Status status;
    };
    for (const Case& c : {Case{QByteArray::fromHex("00004001"), FrameReader::Status::Oversized},
                          Case{QByteArray::fromHex("ffffffff"), FrameReader::Status::Oversized},
                          Case{QByteArray("GET "), FrameReader::Status::Oversized},
                          Case{QByteArray::fromHex("00000000"), FrameReader::Status::Empty}}) {
        FrameReader reader;
        int frames = 0;
        reader.Feed(c.header + QByteArray(100, 'x'), [&](const QByteArray&) { return ++frames, true; });
        EXPECT_EQ(reader.State(), c.status) << c.header.toHex().constData();
        EXPECT_EQ(reader.Wanted(), 0);
        EXPECT_EQ(frames, 0);
    }
    FrameReader atLimit;
    int frames = 0;
    atLimit.Feed(FrameOf(QByteArray(MaxFrameSize, 'x')), [&](const QByteArray&) { return ++frames, true; });
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(atLimit.State(), FrameReader::Status::Ok);
}

TEST(Frames, AHandlerThatRefusesLeavesTheRestUnread)
{
    const QByteArray one = FrameOf(EncodeMessage(PassMessage{}));
    FrameReader reader;
    EXPECT_EQ(reader.Wanted(), FrameHeaderSize);
    EXPECT_EQ(reader.Feed(one + one, [](const QByteArray&) { return false; }), one.size());
    EXPECT_EQ(reader.Wanted(), FrameHeaderSize);
    reader.Feed(QByteArrayView(one).first(one.size() - 1), [](const QByteArray&) { return true; });
    EXPECT_TRUE(reader.MidFrame());
    EXPECT_EQ(reader.Wanted(), 1);
}
