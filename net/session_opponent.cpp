#include "session_opponent.h"

#include <cassert>

#include "net_texts.h"

SessionOpponent::SessionOpponent(MatchLink& link, int player, Game& game, std::function<void()> afterEvent)
    : session_(link, player, *this), game_(game), afterEvent_(std::move(afterEvent))
{
    game_.StartNetworkMatch(player, *this);
}

SessionOpponent::~SessionOpponent()
{
    if (!Over()) {
        left_ = true;
        game_.MatchBroken(NetConnectionLost);
    }
}

// The game asks only for what a match at one screen would allow, on the same
// boards the session keeps: a refusal here is a fault of ours, not the peer's.
void SessionOpponent::FleetPlaced(const Board& board)
{
    [[maybe_unused]] const bool taken = session_.FleetPlaced(board);
    assert(taken);
}

void SessionOpponent::Fire(const std::vector<Cell>& cells)
{
    [[maybe_unused]] const bool taken = session_.Fire(cells);
    assert(taken);
}

void SessionOpponent::PassTurn()
{
    [[maybe_unused]] const bool taken = session_.PassTurn();
    assert(taken);
}

void SessionOpponent::Leave()
{
    left_ = true;
    session_.Leave();
}

void SessionOpponent::Tell(const std::function<void(Game&)>& event)
{
    if (left_)
        return; // whatever the session still checks after a leave is no longer the player's match
    event(game_);
    if (afterEvent_)
        afterEvent_();
}

void SessionOpponent::OpponentPlaced()
{
    Tell([](Game& game) { game.OpponentPlaced(); });
}

void SessionOpponent::OpponentFired(const SalvoResults& results)
{
    Tell([&results](Game& game) { game.OpponentFired(results); });
}

void SessionOpponent::SalvoAnswered(const SalvoResults& results)
{
    Tell([&results](Game& game) { game.SalvoAnswered(results); });
}

void SessionOpponent::OpponentPassed()
{
    Tell([](Game& game) { game.OpponentPassed(); });
}

// The game knows the winner as well: whoever fired the last salvo.
void SessionOpponent::MatchOver(int)
{
    Tell([](Game& game) { game.MatchDecided(); });
}

void SessionOpponent::OpponentLeft()
{
    Tell([](Game& game) { game.MatchBroken(NetOpponentLeft); });
}

void SessionOpponent::ConnectionLost()
{
    Tell([](Game& game) { game.MatchBroken(NetConnectionLost); });
}

void SessionOpponent::OpponentBrokeRules(Violation why)
{
    Tell([why](Game& game) { game.MatchBroken(NetRulesBroken(why)); });
}
