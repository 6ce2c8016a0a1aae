#include "wire.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>

#include <cstring>
#include <limits>

namespace {

constexpr qsizetype MagicSize = sizeof(ProtocolMagic) - 1;
constexpr int MaxShips = ShipCount;

// --- Writing ---------------------------------------------------------------

void WriteBytes(QCborStreamWriter& writer, const std::uint8_t* data, qsizetype size)
{
    writer.appendByteString(reinterpret_cast<const char*>(data), size);
}

template <std::size_t N>
void WriteJoined(QCborStreamWriter& writer, const std::vector<std::array<std::uint8_t, N>>& items)
{
    QByteArray joined;
    joined.reserve(static_cast<qsizetype>(items.size() * N));
    for (const auto& item : items)
        joined.append(reinterpret_cast<const char*>(item.data()), N);
    writer.append(joined);
}

struct Writer {
    QCborStreamWriter& out;

    void operator()(const HelloMessage& m) const
    {
        out.startArray(3 + (m.token ? 1 : 0) + (m.token && m.received ? 1 : 0));
        out.append(quint64(MessageKind::Hello));
        out.appendTextString(ProtocolMagic, MagicSize);
        out.append(quint64(m.version));
        if (m.token) {
            WriteBytes(out, m.token->data(), TokenSize);
            if (m.received)
                out.append(quint64(*m.received));
        }
        out.endArray();
    }
    void operator()(const CommitMessage& m) const
    {
        out.startArray(2);
        out.append(quint64(MessageKind::Commit));
        WriteJoined(out, m.digests);
        out.endArray();
    }
    void operator()(const SalvoMessage& m) const
    {
        out.startArray(2);
        out.append(quint64(MessageKind::Salvo));
        out.startArray(m.cells.size());
        for (CellIndex cell : m.cells)
            out.append(quint64(cell));
        out.endArray();
        out.endArray();
    }
    void operator()(const AnswerMessage& m) const
    {
        out.startArray(2);
        out.append(quint64(MessageKind::Answer));
        out.startArray(m.openings.size());
        for (const Opening& opening : m.openings) {
            out.startArray(3);
            out.append(quint64(opening.cell));
            out.append(quint64(opening.content));
            WriteBytes(out, opening.salt.data(), SaltSize);
            out.endArray();
        }
        out.endArray();
        out.endArray();
    }
    void operator()(const RevealMessage& m) const
    {
        out.startArray(3);
        out.append(quint64(MessageKind::Reveal));
        Fleet(m);
        out.endArray();
    }
    void operator()(const LeaveMessage& m) const
    {
        if (!m.reveal) {
            Bare(MessageKind::Leave);
            return;
        }
        out.startArray(3);
        out.append(quint64(MessageKind::Leave));
        Fleet(*m.reveal);
        out.endArray();
    }
    void operator()(const CoinCommitMessage& m) const
    {
        out.startArray(2);
        out.append(quint64(MessageKind::CoinCommit));
        WriteBytes(out, m.digest.data(), DigestSize);
        out.endArray();
    }
    void operator()(const CoinOpenMessage& m) const
    {
        out.startArray(2);
        out.append(quint64(MessageKind::CoinOpen));
        WriteBytes(out, m.coin.data(), CoinSize);
        out.endArray();
    }
    // The placements and the salts, two items of a reveal or a leave.
    void Fleet(const RevealMessage& m) const
    {
        out.startArray(m.ships.size());
        for (const ShipPlace& ship : m.ships) {
            out.startArray(3);
            out.append(quint64(ship.x));
            out.append(quint64(ship.y));
            out.append(quint64(ship.orientation));
            out.endArray();
        }
        out.endArray();
        WriteJoined(out, m.salts);
    }
    void Bare(MessageKind kind) const
    {
        out.startArray(1);
        out.append(quint64(kind));
        out.endArray();
    }
    void operator()(const PassMessage&) const { Bare(MessageKind::Pass); }
    void operator()(const KeepaliveMessage&) const { Bare(MessageKind::Keepalive); }
    void operator()(const BusyMessage&) const { Bare(MessageKind::Busy); }
    void operator()(const AgainMessage&) const { Bare(MessageKind::Again); }
};

// --- Reading ---------------------------------------------------------------

// A strict reader over QCborStreamReader: definite lengths only, no tags, no
// maps, unsigned integers in a stated range, strings of an exact size read
// into storage of that size. Every step checks the one before it, so after
// the first failure the rest of the decoding only falls through.
class StrictReader {
public:
    explicit StrictReader(const QByteArray& payload) : reader_(payload), size_(payload.size()) {}

    bool Failed() const { return failed_; }

    // Enters an array of min … max items and gives its length.
    quint64 EnterArray(quint64 min, quint64 max)
    {
        if (!Ok() || !reader_.isArray() || !reader_.isLengthKnown()) {
            failed_ = true;
            return 0;
        }
        const quint64 length = reader_.length();
        if (length < min || length > max || !reader_.enterContainer()) {
            failed_ = true;
            return 0;
        }
        return length;
    }

    // Leaves an array whose items have all been read.
    void LeaveArray()
    {
        if (!Ok() || reader_.hasNext() || !reader_.leaveContainer())
            failed_ = true;
    }

    quint64 Unsigned(quint64 max)
    {
        if (!Ok() || !reader_.isUnsignedInteger()) {
            failed_ = true;
            return 0;
        }
        const quint64 value = reader_.toUnsignedInteger();
        if (value > max || !reader_.next()) {
            failed_ = true;
            return 0;
        }
        return value;
    }

    // A byte string (or a text string, for the magic word) of exactly `size`
    // bytes into `out`; its declared length is checked before anything is read.
    void Bytes(char* out, qsizetype size, bool text = false)
    {
        if (!Ok() || (text ? !reader_.isString() : !reader_.isByteArray()) || !reader_.isLengthKnown() ||
            reader_.length() != quint64(size)) {
            failed_ = true;
            return;
        }
        qsizetype filled = 0;
        for (;;) {
            const auto chunk = reader_.readStringChunk(out + filled, size - filled);
            if (chunk.status == QCborStreamReader::EndOfString)
                break;
            if (chunk.status != QCborStreamReader::Ok || chunk.data < 0 || chunk.data > size - filled) {
                failed_ = true;
                return;
            }
            filled += chunk.data;
        }
        if (filled != size)
            failed_ = true;
    }

    template <std::size_t N>
    std::vector<std::array<std::uint8_t, N>> Joined(int count)
    {
        QByteArray joined(qsizetype(count) * qsizetype(N), Qt::Uninitialized);
        Bytes(joined.data(), joined.size());
        std::vector<std::array<std::uint8_t, N>> items;
        if (failed_)
            return items;
        items.resize(std::size_t(count));
        for (int i = 0; i < count; ++i)
            std::memcpy(items[std::size_t(i)].data(), joined.constData() + qsizetype(i) * qsizetype(N), N);
        return items;
    }

    // The whole payload was one item and nothing follows it.
    bool AllRead()
    {
        return Ok() && reader_.currentOffset() == size_;
    }

private:
    bool Ok()
    {
        if (!failed_ && reader_.lastError() != QCborError::NoError)
            failed_ = true;
        return !failed_;
    }

    QCborStreamReader reader_;
    qint64 size_;
    bool failed_ = false;
};

std::optional<Message> DecodeHello(StrictReader& in, quint64 length)
{
    if (length < 3)
        return std::nullopt;
    char magic[MagicSize];
    in.Bytes(magic, MagicSize, true);
    if (in.Failed() || std::memcmp(magic, ProtocolMagic, MagicSize) != 0)
        return std::nullopt;
    const quint64 version = in.Unsigned(std::numeric_limits<quint64>::max());
    if (in.Failed())
        return std::nullopt;
    // Another version may greet with more; what it says past its number is
    // not ours to read.
    if (version != ProtocolVersion)
        return HelloMessage{version, std::nullopt, std::nullopt};
    if (length > 5)
        return std::nullopt;
    HelloMessage hello{version, std::nullopt, std::nullopt};
    if (length >= 4) {
        hello.token.emplace();
        in.Bytes(reinterpret_cast<char*>(hello.token->data()), TokenSize);
    }
    if (length == 5)
        hello.received = in.Unsigned(std::numeric_limits<quint64>::max());
    in.LeaveArray();
    return hello;
}

// The placements and the salts of a reveal or a leave.
RevealMessage DecodeFleet(StrictReader& in)
{
    RevealMessage m;
    const quint64 count = in.EnterArray(0, MaxShips);
    for (quint64 i = 0; i < count && !in.Failed(); ++i) {
        ShipPlace ship;
        in.EnterArray(3, 3);
        ship.x = static_cast<std::int32_t>(in.Unsigned(GridSize - 1));
        ship.y = static_cast<std::int32_t>(in.Unsigned(GridSize - 1));
        ship.orientation = static_cast<std::uint8_t>(in.Unsigned(3));
        in.LeaveArray();
        m.ships.push_back(ship);
    }
    in.LeaveArray();
    m.salts = in.Joined<SaltSize>(CellCount);
    return m;
}

std::optional<Message> DecodeBody(StrictReader& in, MessageKind kind, quint64 length)
{
    switch (kind) {
    case MessageKind::Hello:
        return DecodeHello(in, length);
    case MessageKind::Commit: {
        if (length != 2)
            return std::nullopt;
        CommitMessage m;
        m.digests = in.Joined<DigestSize>(CellCount);
        in.LeaveArray();
        return m;
    }
    case MessageKind::Salvo: {
        if (length != 2)
            return std::nullopt;
        SalvoMessage m;
        const quint64 count = in.EnterArray(0, MaxSalvoSize);
        for (quint64 i = 0; i < count && !in.Failed(); ++i)
            m.cells.push_back(static_cast<CellIndex>(in.Unsigned(CellCount - 1)));
        in.LeaveArray();
        in.LeaveArray();
        return m;
    }
    case MessageKind::Answer: {
        if (length != 2)
            return std::nullopt;
        AnswerMessage m;
        const quint64 count = in.EnterArray(0, MaxSalvoSize);
        for (quint64 i = 0; i < count && !in.Failed(); ++i) {
            Opening opening;
            in.EnterArray(3, 3);
            opening.cell = static_cast<CellIndex>(in.Unsigned(CellCount - 1));
            opening.content = static_cast<std::uint8_t>(in.Unsigned(ContentDeck));
            in.Bytes(reinterpret_cast<char*>(opening.salt.data()), SaltSize);
            in.LeaveArray();
            m.openings.push_back(opening);
        }
        in.LeaveArray();
        in.LeaveArray();
        return m;
    }
    case MessageKind::Reveal: {
        if (length != 3)
            return std::nullopt;
        RevealMessage m = DecodeFleet(in);
        in.LeaveArray();
        return m;
    }
    case MessageKind::Leave: {
        if (length != 1 && length != 3)
            return std::nullopt;
        LeaveMessage m;
        if (length == 3)
            m.reveal = DecodeFleet(in);
        in.LeaveArray();
        return m;
    }
    case MessageKind::CoinCommit: {
        if (length != 2)
            return std::nullopt;
        CoinCommitMessage m;
        in.Bytes(reinterpret_cast<char*>(m.digest.data()), DigestSize);
        in.LeaveArray();
        return m;
    }
    case MessageKind::CoinOpen: {
        if (length != 2)
            return std::nullopt;
        CoinOpenMessage m;
        in.Bytes(reinterpret_cast<char*>(m.coin.data()), CoinSize);
        in.LeaveArray();
        return m;
    }
    case MessageKind::Pass:
    case MessageKind::Again:
    case MessageKind::Keepalive:
    case MessageKind::Busy:
        if (length != 1)
            return std::nullopt;
        in.LeaveArray();
        if (kind == MessageKind::Pass)
            return PassMessage{};
        if (kind == MessageKind::Again)
            return AgainMessage{};
        if (kind == MessageKind::Keepalive)
            return KeepaliveMessage{};
        return BusyMessage{};
    }
    return std::nullopt;
}

} // namespace

QByteArray EncodeMessage(const Message& message)
{
    QByteArray payload;
    QCborStreamWriter writer(&payload);
    std::visit(Writer{writer}, message);
    return payload;
}

std::optional<Message> DecodeMessage(const QByteArray& payload)
{
    StrictReader in(payload);
    // Only a declared count: a greeting of another version may be longer.
    const quint64 length = in.EnterArray(1, std::numeric_limits<quint64>::max());
    const quint64 kind = in.Unsigned(quint64(MessageKind::Again));
    if (in.Failed())
        return std::nullopt;
    std::optional<Message> message = DecodeBody(in, static_cast<MessageKind>(kind), length);
    if (!message || in.Failed())
        return std::nullopt;
    // A greeting of another version is read only up to its number.
    const auto* hello = std::get_if<HelloMessage>(&*message);
    if ((!hello || hello->version == ProtocolVersion) && !in.AllRead())
        return std::nullopt;
    return message;
}
