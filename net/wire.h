// The messages two Залпоград programs exchange over a network, their CBOR
// form, and a decoder that takes nothing on trust: every field has a type and
// a range, and a message that breaks one of them is rejected whole.
#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "fleet.h"

inline constexpr char ProtocolMagic[] = "ZALPOGRAD";
inline constexpr std::uint64_t ProtocolVersion = 2;

inline constexpr int SaltSize = 16;   // 128 bits
inline constexpr int DigestSize = 32; // SHA-256
inline constexpr int CoinSize = 32;   // each side's half of the coin
inline constexpr int TokenSize = 16;  // the resume token
// A salvo has one shot per intact deck, so never more than a whole fleet's.
inline constexpr int MaxSalvoSize = FleetDecks;

using Salt = std::array<std::uint8_t, SaltSize>;
using Digest = std::array<std::uint8_t, DigestSize>;
using Coin = std::array<std::uint8_t, CoinSize>;
// What a returning joiner shows to be taken back into its match; secret.
using ResumeToken = std::array<std::uint8_t, TokenSize>;
// A cell on the wire: x * 20 + y, the order of the game's grids.
using CellIndex = std::uint16_t;

inline constexpr CellIndex IndexOf(Cell cell) { return static_cast<CellIndex>(cell.x * GridSize + cell.y); }
inline constexpr Cell CellOf(CellIndex index) { return Cell{index / GridSize, index % GridSize}; }

// Who listened and who called: the host greets second, and the coin's digest
// names its side, so that neither can send the other's digest back as its own.
enum class Role : std::uint8_t { Host = 1, Joiner = 2 };

// What an opened cell holds on the committed board.
enum : std::uint8_t { ContentWater = 0, ContentDeck = 1 };

enum class MessageKind : std::uint8_t {
    Hello = 0,
    Commit = 1,
    Salvo = 2,
    Answer = 3,
    Pass = 4,
    Reveal = 5,
    Leave = 6,
    Keepalive = 7,
    Busy = 8,
    CoinCommit = 9,
    CoinOpen = 10,
    Again = 11,
};

// The greeting. The host's welcome carries the resume token; a returning
// joiner's greeting and the host's answer to it carry the token and how many
// messages of the match their sender has taken.
struct HelloMessage {
    std::uint64_t version = ProtocolVersion;
    std::optional<ResumeToken> token;
    std::optional<std::uint64_t> received; // only with a token
    friend bool operator==(const HelloMessage&, const HelloMessage&) = default;
};
// The 400 cell digests, cell by cell.
struct CommitMessage {
    std::vector<Digest> digests;
    friend bool operator==(const CommitMessage&, const CommitMessage&) = default;
};
struct SalvoMessage {
    std::vector<CellIndex> cells;
    friend bool operator==(const SalvoMessage&, const SalvoMessage&) = default;
};
struct Opening {
    CellIndex cell = 0;
    std::uint8_t content = ContentWater;
    Salt salt{};
    friend bool operator==(const Opening&, const Opening&) = default;
};
struct AnswerMessage {
    std::vector<Opening> openings;
    friend bool operator==(const AnswerMessage&, const AnswerMessage&) = default;
};
struct PassMessage {
    friend bool operator==(const PassMessage&, const PassMessage&) = default;
};
// Ships in the order of their numbers; up to six, so that a short fleet
// reaches the fair-play checks and is named there.
struct RevealMessage {
    std::vector<ShipPlace> ships;
    std::vector<Salt> salts; // 400, cell by cell
    friend bool operator==(const RevealMessage&, const RevealMessage&) = default;
};
// After its sender committed, a leave carries the sender's fleet and salts,
// so that no fleet is ever shown mid-match without the leave it belongs to.
struct LeaveMessage {
    std::optional<RevealMessage> reveal;
    friend bool operator==(const LeaveMessage&, const LeaveMessage&) = default;
};
struct KeepaliveMessage {
    friend bool operator==(const KeepaliveMessage&, const KeepaliveMessage&) = default;
};
// The host has an opponent already; sent instead of a greeting, then closed.
struct BusyMessage {
    friend bool operator==(const BusyMessage&, const BusyMessage&) = default;
};

// The digest of a side's half of the coin, sent before either half is known.
struct CoinCommitMessage {
    Digest digest{};
    friend bool operator==(const CoinCommitMessage&, const CoinCommitMessage&) = default;
};
// The half itself, sent once the other side's digest has arrived.
struct CoinOpenMessage {
    Coin coin{};
    friend bool operator==(const CoinOpenMessage&, const CoinOpenMessage&) = default;
};
// After a decided match: the sender's player wants another one.
struct AgainMessage {
    friend bool operator==(const AgainMessage&, const AgainMessage&) = default;
};

// In the order of MessageKind.
using Message = std::variant<HelloMessage, CommitMessage, SalvoMessage, AnswerMessage, PassMessage, RevealMessage,
                             LeaveMessage, KeepaliveMessage, BusyMessage, CoinCommitMessage, CoinOpenMessage,
                             AgainMessage>;

inline MessageKind KindOf(const Message& message) { return static_cast<MessageKind>(message.index()); }

// One message's CBOR, the payload of one frame. The message must be one the
// decoder accepts: the fields in range and the lists no longer than allowed.
QByteArray EncodeMessage(const Message& message);

// Nothing when the payload is not exactly one well-formed message of this
// protocol. A greeting of another version decodes with that version and
// whatever follows it unread, so that the mismatch can be named.
std::optional<Message> DecodeMessage(const QByteArray& payload);
