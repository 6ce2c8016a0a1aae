#include "local_opponents.h"

#include "computer.h"
#include "game.h"
#include "random.h"
#include "salvo.h"

LocalOpponent::LocalOpponent(Game& game)
    : game_(game)
{
}

void LocalOpponent::Fire(const std::vector<Cell>& cells)
{
    const MatchState& match = game_.State();
    game_.Hear(move::Answered{ResultsOf(cells, match.boards[match.RemotePlayer()])});
}

void LocalOpponent::FleetSunk()
{
    game_.Hear(move::Decided{});
}

void SameScreenOpponent::FleetPlaced(const Board&)
{
    game_.Hear(move::PlacesHere{});
}

void SameScreenOpponent::TakeTurn()
{
    game_.Hear(move::AimsHere{Hand::Person});
}

ComputerOpponent::ComputerOpponent(Game& game, Random& random)
    : LocalOpponent(game), random_(random)
{
}

void ComputerOpponent::FleetPlaced(const Board&)
{
    Board fleet;
    random_.ReseedFromClock(); // a layout follows from the clock reading alone
    PlaceRandomFleet(fleet, random_);
    game_.Hear(move::Placed{fleet});
}

void ComputerOpponent::TakeTurn()
{
    game_.Hear(move::AimsHere{Hand::Computer});
}

// One shot a tick; the tick after the last, or when no untried water is
// left, fires the salvo, one shot delay after its last mark.
void ComputerOpponent::ShotDue()
{
    const MatchState& match = game_.State();
    random_.ReseedFromClock();
    std::optional<Cell> shot;
    if (match.shotsLeft > 0)
        shot = ChooseComputerShot(match.view, match.boards[match.otherPlayer], game_.Level(), random_);
    if (shot)
        game_.Hear(move::Marks{*shot});
    else
        game_.Hear(move::Fires{});
}
