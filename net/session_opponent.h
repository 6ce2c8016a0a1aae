// The opponent of a network match, played over a MatchSession: it receives
// the link's messages and hands them to the session, and what the session
// makes of them goes on to the game, each coin that falls beginning a match
// there; the game's moments become the session's commands.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game.h"
#include "match_session.h"
#include "opponent.h"

class SessionOpponent final : public Opponent, public Rematch, private LinkReceiver {
public:
    // What ended the match, in the player's words: the opponent left, the
    // connection was lost, or a rule was broken; empty where our player left.
    using WhenOver = std::function<void(const std::string& why)>;

    // Tosses the coin at once, and begins the game's match once it has
    // fallen; should the opponent break off before that, the game says why
    // all the same. The link has done its handshake; it and the game must
    // outlive this. `over` runs once, when nothing more of the match will
    // reach the game: it ended early, the player left, or it was decided and
    // the link closed; not from within the game.
    SessionOpponent(MatchLink& link, Role role, Game& game, WhenOver over = {}, CoinSource coin = {});
    // A match still under way for the game ends for it as a lost connection.
    ~SessionOpponent() override;
    SessionOpponent(const SessionOpponent&) = delete;
    SessionOpponent& operator=(const SessionOpponent&) = delete;

    bool Over() const { return left_ || session_.Step() == SessionStep::Ended; }

    // Opponent
    OpponentTraits Traits() const override;
    void FleetPlaced(const Board& ours) override;
    void Fire(const std::vector<Cell>& cells) override;
    void TakeTurn() override;
    void FleetSunk() override;
    void Leave() override;

    // Rematch
    void Ask() override;

    // The program ends: a match still under way is left, the peer told so,
    // and the game told that it is over.
    void LeaveAsTheProgramEnds();

private:
    friend struct NetTestAccess;

    // LinkReceiver
    void MessageReceived(const QByteArray& payload) override;
    void LinkEnded(LinkEnd why) override;

    // Hands the session's news to the game, unless the player has left.
    void PassOnNews();
    void TellIfOver();

    MatchLink& link_;
    Game& game_;
    WhenOver over_;
    bool left_ = false;
    bool begun_ = false; // the game has a match with us: a coin has fallen
    bool toldOver_ = false;
    std::string why_;
    MatchSession session_;
};
