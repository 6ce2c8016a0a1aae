// A peer across the network as the game meets it, with nothing behind it: it
// answers nothing by itself, and a case tells the game its moves.
#pragma once

#include "opponent.h"

class PeerStandIn final : public Opponent {
public:
    OpponentTraits Traits() const override
    {
        OpponentTraits traits;
        traits.closeAsksFirst = true;
        return traits;
    }
    void FleetPlaced(const Board&) override {}
    void Fire(const std::vector<Cell>&) override {}
    void TakeTurn() override {}
    void FleetSunk() override {}
    void Leave() override {}
};
