// What the network tests share: fleets from a fixed seed, an observer that
// records what a session reports, an honest player that plays a session by
// itself, and a scripted peer that speaks the wire directly and can lie.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net_test_access.h"
#include "commitment.h"
#include "fleet.h"
#include "match_session.h"
#include "memory_link.h"
#include "net_texts.h"
#include "random.h"
#include "wire.h"

inline Board SeededFleet(std::uint32_t seed)
{
    Random random([seed] { return seed; });
    random.Seed(seed);
    Board board;
    PlaceRandomFleet(board, random);
    return board;
}

// Halves of the coin that make the host player 1 when both sides toss them,
// for tests that need to know who fires first.
inline const CoinSource HostFirstCoin = [] { return Coin{}; };
inline Role RoleOf(int player) { return player == 1 ? Role::Host : Role::Joiner; }

// Records the news of a session, a word each: "tossed", "placed", "fired",
// "answered", "passed", "over", "again", and for a match ended early "left",
// "lost" or "broke", the text of a broken rule kept in `broken`. Who won is
// whoever fired last, as the game reckons it.
struct RecordingObserver {
    void Tossed(int ourPlayer)
    {
        log.push_back("tossed");
        player = ourPlayer;
        won.reset(); // a match begins
        if (onTossed)
            onTossed();
    }
    void Heard(const OpponentMove& move)
    {
        if (std::holds_alternative<move::Placed>(move)) {
            log.push_back("placed");
        } else if (const auto* fired = std::get_if<move::Fired>(&move)) {
            log.push_back("fired");
            lastFired.clear();
            for (const ShotResult& shot : fired->results)
                lastFired.push_back(shot.cell);
            weFiredLast = false;
        } else if (const auto* answered = std::get_if<move::Answered>(&move)) {
            log.push_back("answered");
            lastAnswered = answered->results;
            weFiredLast = true;
        } else if (std::holds_alternative<move::Passed>(move)) {
            log.push_back("passed");
        } else if (std::holds_alternative<move::Decided>(move)) {
            log.push_back("over");
            won = weFiredLast;
        } else if (std::holds_alternative<move::OffersAgain>(move)) {
            log.push_back("again");
        } else if (const auto* broke = std::get_if<move::Broke>(&move)) {
            if (broke->message == NetOpponentLeft) {
                log.push_back("left");
            } else if (broke->message == NetConnectionLost) {
                log.push_back("lost");
            } else {
                log.push_back("broke");
                broken = broke->message;
            }
        } else {
            log.push_back("a move a session never makes");
        }
    }

    std::vector<std::string> log;
    int player = 0; // as the last coin fell
    std::function<void()> onTossed; // e.g. to place a fleet at once
    std::vector<Cell> lastFired;
    SalvoResults lastAnswered;
    bool weFiredLast = false;
    std::optional<bool> won; // once the match is decided, until another begins
    std::optional<std::string> broken;
};

// A session on its link as a game drives one: it receives the link's
// messages, hands them to the session and records its news; where a salvo
// has sunk a fleet, it tells the session so, as the game would.
class ObservedSession : public MatchSession, public LinkReceiver {
public:
    ObservedSession(MatchLink& link, Role role, RecordingObserver& events, CoinSource coin = {})
        : MatchSession(link, role, std::move(coin)), link_(link), events_(events)
    {
        link_.SetReceiver(this);
    }
    ~ObservedSession() override { link_.SetReceiver(nullptr); }
    ObservedSession(const ObservedSession&) = delete;
    ObservedSession& operator=(const ObservedSession&) = delete;

    // What arrives, as the link hands it on; a test may slip messages in here too.
    void MessageReceived(const QByteArray& payload) override
    {
        Receive(payload);
        PassOnNews();
    }
    void LinkEnded(LinkEnd why) override
    {
        MatchSession::LinkEnded(why);
        PassOnNews();
    }

private:
    void PassOnNews()
    {
        for (const SessionNews& news : TakeNews()) {
            if (const auto* tossed = std::get_if<Tossed>(&news)) {
                events_.Tossed(tossed->player);
                continue;
            }
            const OpponentMove& move = std::get<OpponentMove>(news);
            events_.Heard(move);
            const bool sunk = (std::holds_alternative<move::Answered>(move) && TheirIntactDecks() == 0) ||
                              (std::holds_alternative<move::Fired>(move) && OurIntactDecks() == 0);
            if (sunk)
                FleetSunk();
        }
    }

    MatchLink& link_;
    RecordingObserver& events_;
};

// Plays a session honestly: fires at untried cells drawn from its own
// generator, a full salvo each turn, and hands the turn on at once.
class HonestPlayer {
public:
    explicit HonestPlayer(std::uint32_t seed) : random_([seed] { return seed; }) { random_.ReseedFromClock(); }

    // One move if the session waits for one; false when it waits for the opponent.
    bool Move(MatchSession& session)
    {
        if (session.Step() == SessionStep::OurResults)
            return session.PassTurn();
        if (session.Step() != SessionStep::OurAim)
            return false;
        std::vector<Cell> untried;
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y)
                if (NetTestAccess::TheirsOpened(session)[x][y] == CellWater)
                    untried.push_back(Cell{x, y});
        std::vector<Cell> salvo;
        for (int n = session.OurIntactDecks(); n > 0 && !untried.empty(); --n) {
            const std::size_t k = random_.Below(std::uint32_t(untried.size()));
            salvo.push_back(untried[k]);
            untried.erase(untried.begin() + std::ptrdiff_t(k));
        }
        return session.Fire(salvo);
    }

private:
    Random random_;
};

// The other end of a link, written by hand: commits any grid at all, answers
// from it, and sends whatever the test tells it to, lies included.
class ScriptedPeer final : public LinkReceiver {
public:
    ScriptedPeer(MemoryLinkPair::End& end, const Board& board, Role role)
        : end_(end), board_(board), salts_(FreshSalts()), role_(role)
    {
        end_.SetReceiver(this);
    }
    ~ScriptedPeer() override { end_.SetReceiver(nullptr); }

    void MessageReceived(const QByteArray& payload) override
    {
        const auto message = DecodeMessage(payload);
        ASSERT_TRUE(message.has_value()) << "the honest side sent a message it cannot decode";
        inbox.push_back(*message);
    }
    void LinkEnded(LinkEnd) override { ended = true; }

    void Send(const Message& message) { end_.Send(EncodeMessage(message)); }
    std::vector<Digest> Digests() const { return CommitBoard(board_, salts_); }
    void Commit() { Send(CommitMessage{Digests()}); }
    // Its half of the coin: the digest, then the half itself.
    void CommitCoin(const Coin& coin) { Send(CoinCommitMessage{CoinDigest(role_, coin)}); }
    void OpenCoin(const Coin& coin) { Send(CoinOpenMessage{coin}); }
    Opening Open(CellIndex cell) const { return Opening{cell, ContentAt(board_, cell), salts_[cell]}; }
    // The answer its committed board gives to the last salvo it received.
    AnswerMessage HonestAnswer() const
    {
        AnswerMessage answer;
        for (CellIndex cell : LastSalvo().cells)
            answer.openings.push_back(Open(cell));
        return answer;
    }
    const SalvoMessage& LastSalvo() const
    {
        for (auto it = inbox.rbegin(); it != inbox.rend(); ++it)
            if (const auto* salvo = std::get_if<SalvoMessage>(&*it))
                return *salvo;
        static const SalvoMessage none;
        return none;
    }
    RevealMessage Reveal() const
    {
        return RevealMessage{std::vector<ShipPlace>(board_.ships.items.begin(), board_.ships.items.end()), salts_};
    }
    LeaveMessage LeaveShowingFleet() const { return LeaveMessage{Reveal()}; }

    std::vector<Message> inbox;
    bool ended = false;

private:
    MemoryLinkPair::End& end_;
    Board board_;
    std::vector<Salt> salts_;
    Role role_;
};

inline std::vector<CellIndex> DecksOf(const Board& board)
{
    std::vector<CellIndex> decks;
    for (int i = 0; i < CellCount; ++i)
        if (ContentAt(board, CellIndex(i)) == ContentDeck)
            decks.push_back(CellIndex(i));
    return decks;
}

inline std::vector<Cell> CellsOf(const std::vector<CellIndex>& indices)
{
    std::vector<Cell> cells;
    for (CellIndex i : indices)
        cells.push_back(CellOf(i));
    return cells;
}
