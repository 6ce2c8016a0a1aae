// One network match as a protocol: the coin that decides who fires first, the
// turn order, the commitments, the check of everything the opponent sends, and
// another match over the same link once one is decided. The game drives it
// with commands (our fleet is placed, fire, hand the turn on, another match,
// leave) and hears what the opponent did as its own moves. No widgets, and no clock of its own: it runs
// over any MatchLink, so tests play whole matches in memory. What stands for
// time is the opponent's keepalives, counted while its fleet or its half of the
// coin is owed.
//
// The match's facts are the game's; the session keeps what the wire needs:
// the coin's halves, the commitments (our fleet and salts, their digests), the
// cells opened each way, and the step of the exchange.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "fleet.h"
#include "match_link.h"
#include "opponent.h" // OpponentMove
#include "salvo.h"    // HitsOn
#include "violation.h"
#include "wire.h"

// What the opponent did, as the game's own moves: Placed (hidden behind its
// commitment), Fired (its salvo on our fleet, answered already), Answered (our
// salvo's results, each checked against its commitment), Passed, Decided (its
// fleet shown and checked), OffersAgain (another match, once one is decided),
// or Broke (it left, the connection was lost, or it broke the rules, in the
// words the player reads). Before each match, Tossed tells which player this
// side is. Each comes after the session's own state has moved on, so a handler
// may issue the next command at once; it must not destroy the session.
class SessionObserver {
public:
    virtual ~SessionObserver() = default;
    virtual void Tossed(int player) = 0;
    virtual void Heard(const OpponentMove& move) = 0;
};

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

class MatchSession final : public LinkReceiver {
public:
    // Tosses the coin at once. The link has done its handshake; it and the
    // observer must outlive the session.
    MatchSession(MatchLink& link, Role role, SessionObserver& observer, CoinSource coin = {});
    ~MatchSession() override;
    MatchSession(const MatchSession&) = delete;
    MatchSession& operator=(const MatchSession&) = delete;

    // Commands. Each returns false, and does nothing, when it does not fit the
    // step or its argument breaks the rules: the game asked for something a
    // hot-seat match would not allow either.
    bool FleetPlaced(const Board& board);
    bool Fire(const std::vector<Cell>& cells);
    bool PassTurn();
    // Once a match is decided: our player wants another. When the opponent's
    // wants one too, the coin is tossed anew.
    bool AskAgain();
    // Ends the match for both sides. After placing, our fleet is revealed.
    void Leave();

    SessionStep Step() const { return step_; }
    // 1 or 2 once the coin has fallen, 0 while it is tossed.
    int Player() const { return player_; }
    // Shots allowed in our next salvo, and in theirs.
    int OurIntactDecks() const { return FleetDecks - HitsOn(ourSea_); }
    int TheirIntactDecks() const { return FleetDecks - HitsOn(theirSea_); }
    // Each sea as the other side has seen it, from the cells opened so far:
    // CellHit where a deck was opened, CellMiss where water was, CellWater
    // where nobody has shot.
    const CellGrid& OurSea() const { return ourSea_.grid; }
    const CellGrid& TheirSea() const { return theirSea_.grid; }

    // LinkReceiver
    void MessageReceived(const QByteArray& payload) override;
    void LinkEnded(LinkEnd why) override;

private:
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
    void Decide();
    void Break(Violation why);
    void EndAndCloseLink();
    void Unexpected(MessageKind kind);

    MatchLink& link_;
    const Role role_;
    SessionObserver& observer_;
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
    // The openings, each way, held as the shooter has seen them: a sea known
    // only by its hits and misses, as the game keeps the opponent's.
    Board ourSea_;   // our cells opened to their salvos
    Board theirSea_; // theirs opened to ours, each fitting its digest as it arrived

    std::vector<CellIndex> ourSalvo_; // out, awaiting its answer
    int keepalivesWhileOwed_ = 0;
    std::optional<MessageKind> lastTaken_;
};

// Keepalives an opponent may send after the match is decided, or after its
// half of the coin was committed to, before its reveal or its half is
// overdue: at two seconds apart, eight seconds.
inline constexpr int RevealKeepaliveAllowance = 4;
