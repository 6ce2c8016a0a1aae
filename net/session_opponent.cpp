#include "session_opponent.h"

#include <cassert>

#include "net_texts.h"

SessionOpponent::SessionOpponent(MatchLink& link, Role role, Game& game, std::function<void()> afterEvent,
                                 CoinSource coin)
    : game_(game), afterEvent_(std::move(afterEvent)), session_(link, role, *this, std::move(coin))
{
}

SessionOpponent::~SessionOpponent()
{
    if (!Over()) {
        left_ = true;
        game_.Hear(move::Broke{NetConnectionLost});
    }
}

// The game asks only for what a match at one screen would allow, and its
// boards hold the same shots as the session's openings: a refusal here is a
// fault of ours, not the peer's.
void SessionOpponent::FleetPlaced(const Board& ours)
{
    [[maybe_unused]] const bool taken = session_.FleetPlaced(ours);
    assert(taken);
}

void SessionOpponent::Fire(const std::vector<Cell>& cells)
{
    [[maybe_unused]] const bool taken = session_.Fire(cells);
    assert(taken);
}

// Our turn has ended, or the peer fires first: either way it aims at its own screen.
void SessionOpponent::TakeTurn()
{
    if (session_.Step() == SessionStep::OurResults) {
        [[maybe_unused]] const bool taken = session_.PassTurn();
        assert(taken);
    }
    game_.Hear(move::AimsAway{});
}

void SessionOpponent::Leave()
{
    left_ = true;
    session_.Leave();
}

void SessionOpponent::Tossed(int player)
{
    if (left_)
        return;
    game_.StartMatchWith(*this, player);
    Told();
}

void SessionOpponent::Heard(const OpponentMove& move)
{
    if (left_)
        return; // whatever the session still checks after a leave is no longer the player's match
    game_.Hear(move);
    Told();
}

void SessionOpponent::Told()
{
    if (afterEvent_)
        afterEvent_();
}
