/*
 * Answers each request of the match from within the same call, by handing a move back through
 * Hear. Both opponents share the replies to a salvo and to a sunk fleet; they differ in how their
 * fleet comes about and in whose hand marks the salvo.
 */
#include "local_opponents.h"

#include "random.h"
#include "salvo.h"
#include "texts.h"

LocalOpponent::LocalOpponent(PlayedMatch& match)
    : match_(match)
{
}

void LocalOpponent::Fire(const std::vector<Cell>& cells)
{
    const MatchState& state = match_.State();
    // With localPlayer 1, Them() is 3 - 1 = 2, so the salvo is judged against boards[2]. The state
    // is read-only here.
    match_.Hear(move::Answered{ResultsOf(cells, state.boards[state.Them()])});
}

void LocalOpponent::FleetSunk()
{
    match_.Hear(move::Decided{});
}

OpponentTraits SameScreenOpponent::Traits() const
{
    OpponentTraits traits;
    traits.sharesScreen = true;
    return traits;
}

void SameScreenOpponent::FleetPlaced(const Board&)
{
    match_.Hear(move::PlacesHere{});
}

void SameScreenOpponent::TakeTurn()
{
    match_.Hear(move::AimsHere{Hand::Person});
}

ComputerOpponent::ComputerOpponent(PlayedMatch& match, Random& random)
    : LocalOpponent(match), random_(random)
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
    match_.Hear(move::Placed{fleet});
}

void ComputerOpponent::TakeTurn()
{
    match_.Hear(move::AimsHere{Hand::Computer});
}
