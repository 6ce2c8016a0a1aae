#include "local_opponents.h"

#include "game.h"
#include "random.h"
#include "salvo.h"
#include "texts.h"

LocalOpponent::LocalOpponent(Game& game)
    : game_(game)
{
}

void LocalOpponent::Fire(const std::vector<Cell>& cells)
{
    const MatchState& match = game_.State();
    game_.Hear(move::Answered{ResultsOf(cells, match.boards[match.Them()])});
}

void LocalOpponent::FleetSunk()
{
    game_.Hear(move::Decided{});
}

OpponentTraits SameScreenOpponent::Traits() const
{
    OpponentTraits traits;
    traits.sharesScreen = true;
    return traits;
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

OpponentTraits ComputerOpponent::Traits() const
{
    OpponentTraits traits;
    traits.name = ComputerName;
    traits.nameOfSalvo = ComputerNameOfSalvo;
    return traits;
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
