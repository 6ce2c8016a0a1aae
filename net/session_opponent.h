// The opponent of a network match, played over a MatchSession: the game's
// moments become the session's commands, the moves the session hears of the
// peer go on to the game, and each match the coin begins is begun in the game.
#pragma once

#include <functional>
#include <vector>

#include "game.h"
#include "match_session.h"
#include "opponent.h"

class SessionOpponent final : public Opponent, private SessionObserver {
public:
    // Tosses the coin at once, and begins the game's match once it has
    // fallen. The link has done its handshake; it and the game must outlive
    // this. `afterEvent`, when given, runs each time a move of the peer has
    // been handled by the game, at the end of that event.
    SessionOpponent(MatchLink& link, Role role, Game& game, std::function<void()> afterEvent = {},
                    CoinSource coin = {});
    // A match still under way for the game ends for it as a lost connection.
    ~SessionOpponent() override;
    SessionOpponent(const SessionOpponent&) = delete;
    SessionOpponent& operator=(const SessionOpponent&) = delete;

    const MatchSession& Session() const { return session_; }
    // Nothing more of this match will reach the game: it ended early, the
    // player left, or it was decided and the link closed.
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
    bool CanPlayAgain() const override { return session_.Step() == SessionStep::Decided; }
    void OfferAnotherMatch() override { session_.AskAgain(); }

private:
    // SessionObserver: hands the match and the moves to the game, unless the player has left.
    void Tossed(int player) override;
    void Heard(const OpponentMove& move) override;
    void Told();

    Game& game_;
    std::function<void()> afterEvent_;
    bool left_ = false;
    // Last, as it tosses the coin as it is made.
    MatchSession session_;
};
