// One network match as a protocol: the coin that decides who fires first, the
// turn order, the commitments, the check of everything the opponent sends, and
// another match over the same link once one is decided. The game drives it
// with commands (our fleet is placed, fire, hand the turn on, a fleet is
// sunk, another match, leave); whoever receives the link's messages hands
// them to it, and then takes what the session made of them as news: the coin
// fallen, and the opponent's moves as the game's own. The session calls
// nobody but its link. No widgets, and no clock of its own: it runs over any
// MatchLink, so tests play whole matches in memory. What stands for time is
// the opponent's keepalives, counted while its fleet or its half of the coin
// is owed.
//
// The match's facts are the game's: its boards, and whether a fleet is sunk.
// The session keeps what the wire needs: the coin's halves, the commitments
// (our fleet and salts, their digests), the cells opened each way with what
// they held, and the step of the exchange.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <utility>
#include <vector>

#include "fleet.h"
#include "match_link.h"
#include "opponent.h" // OpponentMove
#include "violation.h"
#include "wire.h"

// The coin has fallen: a match begins, this side being `player`.
struct Tossed {
    int player = 0;
    friend bool operator==(const Tossed&, const Tossed&) = default;
};

// What the session made of what arrived: before each match, Tossed; then
// what the opponent did, as the game's own moves: Placed (hidden behind its
// commitment), Fired (its salvo on our fleet, answered already, with what
// each shot struck), Answered (our salvo's results, each checked against its
// commitment), Passed, Decided (its fleet shown and checked; no rematch is
// named here), OffersAgain (another match, once one is decided), or Broke (it
// left, the connection was lost, or it broke the rules, in the words the
// player reads). Each is news once the session's own state has moved on.
using SessionNews = std::variant<Tossed, OpponentMove>;

enum class SessionStep : std::uint8_t {
    Tossing,      // the coin is out: waiting for the opponent's half
    Placing,      // a fleet is still being placed, ours or theirs
    OurAim,       // our turn: waiting for Fire
    AwaitAnswer,  // our salvo is out
    OurResults,   // our salvo's results are in view: waiting for PassTurn
    TheirAim,     // the opponent aims
    TheirResults, // the opponent's salvo has fallen: waiting for its pass
    Revealing,    // decided: waiting for the opponent's fleet
    Decided,      // both fleets shown and checked: another match may follow
    Leaving,      // we left: waiting for the opponent's fleet, if it owes one
    Ended,        // over, one way or another; the link is closed
};

// Where a side's half of the coin comes from: the system's secure generator,
// or a fixed half in tests that need to know who fires first.
using CoinSource = std::function<Coin()>;

class MatchSession {
public:
    // Tosses the coin at once. The link has done its handshake and must
    // outlive the session; the session only sends on it, and closes it.
    MatchSession(MatchLink& link, Role role, CoinSource coin = {});
    ~MatchSession();
    MatchSession(const MatchSession&) = delete;
    MatchSession& operator=(const MatchSession&) = delete;

    // Commands. Each returns false, and does nothing, when it does not fit the
    // step or its argument breaks the rules: the game asked for something a
    // hot-seat match would not allow either.
    bool FleetPlaced(const Board& board);
    bool Fire(const std::vector<Cell>& cells);
    bool PassTurn();
    // The salvo whose results are in view has sunk a fleet, as the game has
    // seen: ours is shown, and theirs awaited.
    bool FleetSunk();
    // Once a match is decided: our player wants another. When the opponent's
    // wants one too, the coin is tossed anew.
    bool AskAgain();
    // Ends the match for both sides. After placing, our fleet is revealed.
    void Leave();

    SessionStep Step() const { return step_; }
    // Shots allowed in our next salvo, and in theirs.
    int OurIntactDecks() const;
    int TheirIntactDecks() const;
    // What arrives on the link, handed on by whoever receives it.
    void Receive(const QByteArray& payload);
    void LinkEnded(LinkEnd why);
    // The news since it was last asked, in order.
    std::vector<SessionNews> TakeNews() { return std::exchange(news_, {}); }

private:
    friend struct NetTestAccess;

    void Handle(const Message& message);
    void OnCoinCommit(const CoinCommitMessage& message);
    void OnCoinOpen(const CoinOpenMessage& message);
    void OnAgain();
    void OnCommit(const CommitMessage& message);
    void OnSalvo(const SalvoMessage& message);
    void OnAnswer(const AnswerMessage& message);
    void OnPass();
    void OnReveal(const RevealMessage& message);
    void OnLeave(const LeaveMessage& message);
    void OnKeepalive();

    bool TheyOweTheirCoin() const { return step_ == SessionStep::Tossing && theirCoinDigest_.has_value(); }
    bool WeCommitted() const { return !ourSalts_.empty(); }
    bool TheyCommitted() const { return !theirDigests_.empty(); }
    void Send(const Message& message);
    void Toss();
    std::optional<RevealMessage> OurReveal() const;
    void SendReveal();
    bool CheckTheirFleet(const RevealMessage& reveal);
    void BeginBattleIfPlaced();
    void Tell(SessionNews news) { news_.push_back(std::move(news)); }
    void Break(Violation why);
    void EndAndCloseLink();
    void Unexpected(MessageKind kind);

    MatchLink& link_;
    const Role role_;
    std::vector<SessionNews> news_;
    CoinSource coinSource_;
    SessionStep step_ = SessionStep::Tossing;
    int player_ = 0;

    // The toss: our half, sent as its digest first, and their digest.
    Coin ourCoin_{};
    std::optional<Digest> theirCoinDigest_;
    bool weAskedAgain_ = false;
    bool theyAskedAgain_ = false;

    // Our commitment: the fleet as placed and its salts, once placed.
    Board ourFleet_;
    std::vector<Salt> ourSalts_;
    bool ourRevealed_ = false;
    // Theirs: the digests, once placed.
    std::vector<Digest> theirDigests_;
    // The openings, each way: a hit where a deck was opened, a miss where water was.
    CellGrid oursOpened_{};   // our cells opened to their salvos
    CellGrid theirsOpened_{}; // theirs opened to ours, each fitting its digest as it arrived

    std::vector<CellIndex> ourSalvo_; // out, awaiting its answer
    int keepalivesWhileOwed_ = 0;
    std::optional<MessageKind> lastTaken_;
};

// Keepalives an opponent may send after the match is decided, or from our
// toss on, before its reveal or its coin (the digest and the half) is
// overdue: at two seconds apart, eight seconds.
inline constexpr int RevealKeepaliveAllowance = 4;
