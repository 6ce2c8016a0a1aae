// The opponents that play at this screen: the other person, in a match for
// two, and the computer. Their fleets are laid out here and kept in the
// game's books, so they answer our salvos from those books at once, and a
// sunk fleet is a victory without more ado.
#pragma once

#include "opponent.h"

class Random;

class LocalOpponent : public Opponent {
public:
    // The match must outlive the opponent.
    explicit LocalOpponent(PlayedMatch& match);

    void Fire(const std::vector<Cell>& cells) override;
    void FleetSunk() override;
    // Nobody away from this screen is left to tell.
    void Leave() override {}

protected:
    PlayedMatch& match_;
};

// The other person at this screen: their fleet is placed and their salvos
// are marked by the same input as ours, each after a message of their own.
class SameScreenOpponent final : public LocalOpponent {
public:
    using LocalOpponent::LocalOpponent;

    OpponentTraits Traits() const override;
    void FleetPlaced(const Board& ours) override;
    void TakeTurn() override;
};

// The computer: its fleet is laid out at random once ours stands, and it
// marks its salvo at this screen, a shot at each tick of its shot timer.
class ComputerOpponent final : public LocalOpponent {
public:
    // The generator is reseeded from its clock before every fleet, so that
    // what the computer does follows from the clock reading alone.
    ComputerOpponent(PlayedMatch& match, Random& random);

    OpponentTraits Traits() const override;
    void FleetPlaced(const Board& ours) override;
    void TakeTurn() override;

private:
    Random& random_;
};
