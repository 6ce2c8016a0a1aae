// The opponent of a network match, played over a MatchSession: the game's
// moments become the session's commands, and the moves the session hears of
// the peer go on to the game.
#pragma once

#include <functional>
#include <vector>

#include "game.h"
#include "match_session.h"
#include "opponent.h"

class SessionOpponent final : public Opponent, private SessionObserver {
public:
    // Begins the game's match at once, this side being `player` (1 the host,
    // 2 the joiner). The link has done its handshake; it and the game must
    // outlive this. `afterEvent`, when given, runs each time a move of the
    // peer has been handled by the game, at the end of that event.
    SessionOpponent(MatchLink& link, int player, Game& game, std::function<void()> afterEvent = {});
    // A match still under way for the game ends for it as a lost connection.
    ~SessionOpponent() override;
    SessionOpponent(const SessionOpponent&) = delete;
    SessionOpponent& operator=(const SessionOpponent&) = delete;

    const MatchSession& Session() const { return session_; }
    // Nothing more of this match will reach the game: it was decided, it
    // ended early, or the player left.
    bool Over() const { return left_ || session_.Step() == SessionStep::Ended; }

    // Opponent
    void FleetPlaced(const Board& ours) override;
    void Fire(const std::vector<Cell>& cells) override;
    void TakeTurn() override;
    void ShotDue() override {}
    // The session has seen the sunk fleet as well and shown ours; the peer's
    // fleet, shown and checked, decides.
    void FleetSunk() override {}
    void Leave() override;

private:
    // SessionObserver: hands the move to the game, unless the player has left the match.
    void Heard(const OpponentMove& move) override;

    MatchSession session_;
    Game& game_;
    std::function<void()> afterEvent_;
    bool left_ = false;
};
