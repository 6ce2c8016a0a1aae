// One network match as a protocol: the turn order, the commitments, and the
// check of everything the opponent sends. The game drives it with commands
// (our fleet is placed, fire, hand the turn on, leave) and hears what the
// opponent did through an observer. No widgets and no clock: it runs over any
// MatchLink, so tests play whole matches in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "fleet.h"
#include "match_link.h"
#include "salvo.h" // ShotResult, SalvoResults
#include "violation.h"
#include "wire.h"

// What the opponent did. Each call comes after the session's own state has
// moved on, so a handler may issue the next command at once; it must not
// destroy the session.
class SessionObserver {
public:
    virtual ~SessionObserver() = default;
    // The opponent's fleet is placed and committed.
    virtual void OpponentPlaced() = 0;
    // The opponent's salvo fell on our fleet (it has been answered already).
    virtual void OpponentFired(const SalvoResults& results) = 0;
    // Our salvo's results, each checked against the opponent's commitment.
    virtual void SalvoAnswered(const SalvoResults& results) = 0;
    // The opponent has seen its results; our turn begins.
    virtual void OpponentPassed() = 0;
    // The match is decided and the opponent's revealed fleet has passed every
    // check. `winner` is 1 or 2.
    virtual void MatchOver(int winner) = 0;
    virtual void OpponentLeft() = 0;
    virtual void ConnectionLost() = 0;
    virtual void OpponentBrokeRules(Violation why) = 0;
};

enum class SessionStep : std::uint8_t {
    Placing,      // a fleet is still being placed, ours or theirs
    OurAim,       // our turn: waiting for Fire
    AwaitAnswer,  // our salvo is out
    OurResults,   // our salvo's results are in view: waiting for PassTurn
    TheirAim,     // the opponent aims
    TheirResults, // the opponent's salvo has fallen: waiting for its pass
    Revealing,    // decided: waiting for the opponent's fleet
    Leaving,      // we left: waiting for the opponent's fleet, if it owes one
    Ended,        // over, one way or another; the link is closed
};

class MatchSession final : public LinkReceiver {
public:
    // `player` is 1 for the host, who fires first, and 2 for the joiner. The
    // link has done its handshake; it and the observer must outlive the session.
    MatchSession(MatchLink& link, int player, SessionObserver& observer);
    ~MatchSession() override;
    MatchSession(const MatchSession&) = delete;
    MatchSession& operator=(const MatchSession&) = delete;

    // Commands. Each returns false, and does nothing, when it does not fit the
    // step or its argument breaks the rules: the game asked for something a
    // hot-seat match would not allow either.
    bool FleetPlaced(const Board& board);
    bool Fire(const std::vector<Cell>& cells);
    bool PassTurn();
    // Ends the match for both sides. After placing, our fleet is revealed.
    void Leave();

    SessionStep Step() const { return step_; }
    // Shots allowed in our next salvo, and in theirs.
    int OurIntactDecks() const { return CountIntactDecks(ourBoard_); }
    int TheirIntactDecks() const { return FleetDecks - hitsOnThem_; }
    // Our board with every hit and miss it has taken.
    const Board& OurBoard() const { return ourBoard_; }
    // The opponent's sea as we have seen it: CellHit, CellMiss, water elsewhere.
    const CellGrid& TheirSea() const { return theirSea_; }

    // LinkReceiver
    void MessageReceived(const QByteArray& payload) override;
    void LinkEnded(LinkEnd why) override;

private:
    struct Salvo {
        int shooter;
        std::vector<CellIndex> cells;
        std::vector<std::uint8_t> contents; // what each cell held, as answered
    };

    void Handle(const Message& message);
    void OnCommit(const CommitMessage& message);
    void OnSalvo(const SalvoMessage& message);
    void OnAnswer(const AnswerMessage& message);
    void OnPass();
    void OnReveal(const RevealMessage& message);
    void OnLeave();
    void OnKeepalive();

    void Send(const Message& message);
    void SendReveal();
    void BeginBattleIfPlaced();
    void Decide(int winner);
    std::optional<Violation> CheckTheirReveal() const;
    void Break(Violation why);
    void Finish();
    void Unexpected(MessageKind kind);

    MatchLink& link_;
    const int player_;
    SessionObserver& observer_;
    SessionStep step_ = SessionStep::Placing;

    bool ourCommitted_ = false;
    bool ourRevealed_ = false;
    Board ourFleet_; // as committed
    Board ourBoard_; // with the hits and misses it has taken
    std::vector<Salt> ourSalts_;

    bool theirCommitted_ = false;
    std::vector<Digest> theirDigests_;
    std::optional<RevealMessage> theirReveal_;
    int hitsOnThem_ = 0;
    int shotsAtThem_ = 0;
    CellGrid theirSea_{};

    std::vector<CellIndex> ourSalvo_;
    std::vector<Salvo> record_;
    int winner_ = 0;
    int keepalivesWhileOwed_ = 0;
    std::optional<MessageKind> lastTaken_;
};

// Keepalives an opponent may send after the match is decided, or after its
// fleet was revealed on leaving, before its reveal or its leave is overdue:
// at two seconds apart, eight seconds.
inline constexpr int RevealKeepaliveAllowance = 4;
