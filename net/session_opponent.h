// The remote opponent of a network match, played over a MatchSession: the
// game's moves become the session's commands, and what the session hears of
// the opponent becomes the game's handlers, with the text the player reads
// when the match ends early.
#pragma once

#include <functional>
#include <vector>

#include "game.h"
#include "match_session.h"
#include "remote_opponent.h"

class SessionOpponent final : public RemoteOpponent, private SessionObserver {
public:
    // Begins the game's network match at once, this side being `player` (1 the
    // host, 2 the joiner). The link has done its handshake; it and the game
    // must outlive this. `afterEvent`, when given, runs each time a move of
    // the opponent has been handled by the game, at the end of that event.
    SessionOpponent(MatchLink& link, int player, Game& game, std::function<void()> afterEvent = {});
    // A match still under way for the game ends for it as a lost connection.
    ~SessionOpponent() override;
    SessionOpponent(const SessionOpponent&) = delete;
    SessionOpponent& operator=(const SessionOpponent&) = delete;

    const MatchSession& Session() const { return session_; }
    // Nothing more of this match will reach the game: it was decided, it
    // ended early, or the player left.
    bool Over() const { return left_ || session_.Step() == SessionStep::Ended; }

    // RemoteOpponent
    void FleetPlaced(const Board& board) override;
    void Fire(const std::vector<Cell>& cells) override;
    void PassTurn() override;
    void Leave() override;

private:
    // SessionObserver
    void OpponentPlaced() override;
    void OpponentFired(const SalvoResults& results) override;
    void SalvoAnswered(const SalvoResults& results) override;
    void OpponentPassed() override;
    void MatchOver(int winner) override;
    void OpponentLeft() override;
    void ConnectionLost() override;
    void OpponentBrokeRules(Violation why) override;

    // Hands an event to the game, unless the player has left the match.
    void Tell(const std::function<void(Game&)>& event);

    MatchSession session_;
    Game& game_;
    std::function<void()> afterEvent_;
    bool left_ = false;
};
