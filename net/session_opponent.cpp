#include "session_opponent.h"

#include <cassert>
#include <type_traits>

#include "net_texts.h"

SessionOpponent::SessionOpponent(MatchLink& link, Role role, Game& game, WhenOver over, CoinSource coin)
    : link_(link), game_(game), over_(std::move(over)), session_(link, role, std::move(coin))
{
    link_.SetReceiver(this);
}

SessionOpponent::~SessionOpponent()
{
    link_.SetReceiver(nullptr);
    if (!Over()) {
        left_ = true;
        if (begun_)
            game_.Hear(move::Broke{NetConnectionLost});
    }
}

// Someone away from this screen would be left behind.
OpponentTraits SessionOpponent::Traits() const
{
    OpponentTraits traits;
    traits.closeAsksFirst = true;
    return traits;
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

// Our fleet goes out; the peer's, shown and checked, decides.
void SessionOpponent::FleetSunk()
{
    [[maybe_unused]] const bool taken = session_.FleetSunk();
    assert(taken);
}

void SessionOpponent::Leave()
{
    left_ = true;
    session_.Leave();
    TellIfOver();
}

void SessionOpponent::LeaveAsTheProgramEnds()
{
    if (Over())
        return;
    session_.Leave();
    if (begun_)
        game_.Hear(move::Broke{NetConnectionLost});
    left_ = true;
    TellIfOver();
}

void SessionOpponent::Ask()
{
    session_.AskAgain();
}

void SessionOpponent::MessageReceived(const QByteArray& payload)
{
    session_.Receive(payload);
    PassOnNews();
}

void SessionOpponent::LinkEnded(LinkEnd why)
{
    session_.LinkEnded(why);
    PassOnNews();
}

void SessionOpponent::PassOnNews()
{
    for (const SessionNews& news : session_.TakeNews()) {
        if (left_)
            break; // whatever the session still checks after a leave is no longer the player's match
        if (const auto* tossed = std::get_if<Tossed>(&news)) {
            begun_ = true;
            game_.StartMatchWith(*this, tossed->player);
            continue;
        }
        OpponentMove move = std::get<OpponentMove>(news);
        if (const auto* broke = std::get_if<move::Broke>(&move)) {
            why_ = broke->message;
            // Before the first coin has fallen the game has no match with us to end.
            if (!begun_) {
                game_.BreakOffBeforeMatch(broke->message);
                continue;
            }
        }
        // Both fleets shown and checked: another match can follow while the link stands.
        if (auto* decided = std::get_if<move::Decided>(&move); decided && session_.Step() == SessionStep::Decided)
            decided->rematch = this;
        game_.Hear(move);
    }
    TellIfOver();
}

void SessionOpponent::TellIfOver()
{
    if (!Over() || toldOver_ || !over_)
        return;
    toldOver_ = true;
    over_(why_);
}
