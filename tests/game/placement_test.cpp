// Taking hold of ships, moving and turning them while placing, in cells.
#include "match_fixture.h"

namespace {

using CellPair = std::pair<std::int32_t, std::int32_t>;

class Placing : public MatchTest {
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        StartAndPlace(2);
    }
    const ShipPlace& Ship(std::uint8_t s) const { return Match().boards[1].ships[s]; }
    const HeldShip& Held() const { return game.Input().held; }
    void Drag(CellPair from, std::initializer_list<CellPair> path)
    {
        Act(ActionKind::PickUp, from.first, from.second);
        for (auto [x, y] : path)
            Act(ActionKind::MoveHeld, x, y);
        game.Perform({ActionKind::PutDown});
    }
};

TEST_F(Placing, ActionsOnWaterOrOffTheCellsChangeNothing)
{
    const Board before = Match().boards[1];
    for (ActionKind kind : {ActionKind::PickUp, ActionKind::Turn, ActionKind::Mark}) {
        Act(kind, 0, 0);
        Act(kind, -1, -1);
        EXPECT_FALSE(Held().active);
    }
    Act(ActionKind::PickUp, 5, 5); // ship 1, put down where it was
    Act(ActionKind::MoveHeld, 5, 5);
    game.Perform({ActionKind::PutDown});
    EXPECT_EQ(Match().boards[1], before);
    EXPECT_EQ(Match().view, before.grid);
}

TEST_F(Placing, TheCellTakenHoldOfStaysWithItsHolder)
{
    Drag({8, 15}, {{9, 15}, {9, 14}, {10, 13}}); // ship 5 by its last deck
    EXPECT_EQ(Ship(5), MakeShipPlace(9, 13, 0));
    EXPECT_EQ(Match().view, Match().boards[1].grid);
    EXPECT_EQ(CountIntactDecks(Match().boards[1]), FleetDecks);
}

TEST_F(Placing, AHeldShipStopsAtTheLastLegalPlaceAndJumpsOnWhenItCan)
{
    // Ship 5 at (7..9, 15), held by its first deck, towards ship 3 at (2..5, 10).
    Act(ActionKind::PickUp, 7, 15);
    Act(ActionKind::MoveHeld, 7, 11);
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 11, 0));
    Act(ActionKind::MoveHeld, 6, 11); // refused: (6, 11) would touch (5, 10) at a corner
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 11, 0));
    EXPECT_EQ(Held().at, (Cell{7, 11}));
    Act(ActionKind::MoveHeld, 6, 11); // the same cell again is tested again, against the last accepted one
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 11, 0));
    Act(ActionKind::MoveHeld, 2, 8); // one jump across ship 3's row to a legal place
    EXPECT_EQ(Ship(5), MakeShipPlace(2, 8, 0));
    Act(ActionKind::MoveHeld, -1, -1); // on no cell: always refused
    EXPECT_EQ(Ship(5), MakeShipPlace(2, 8, 0));
    Act(ActionKind::MoveHeld, 3, 0);
    EXPECT_EQ(Ship(5), MakeShipPlace(3, 0, 0)) << "back over the board it follows again";
    Act(ActionKind::MoveHeld, -3, 0); // past the left edge
    EXPECT_EQ(Ship(5), MakeShipPlace(3, 0, 0));
    game.Perform({ActionKind::PutDown});
    Act(ActionKind::MoveHeld, 10, 0);
    EXPECT_EQ(Ship(5), MakeShipPlace(3, 0, 0)) << "put down";
}

TEST_F(Placing, TurnsGoAboutTheOriginThroughFourOrientations)
{
    // Ship 4, the T at (15, 12), has room for every orientation.
    const ShipPlace start = Ship(4);
    for (std::uint8_t turn = 1; turn <= 4; ++turn) {
        Act(ActionKind::Turn, Ship(4).x + ShipShapes[4][Ship(4).orientation].dx[0],
            Ship(4).y + ShipShapes[4][Ship(4).orientation].dy[0]);
        EXPECT_EQ(Ship(4), MakeShipPlace(start.x, start.y, turn % 4));
        EXPECT_EQ(Match().view, Match().boards[1].grid);
    }
    EXPECT_FALSE(Held().active);
}

TEST_F(Placing, ATurnThatDoesNotFitLeavesTheShip)
{
    // Ship 2 along x at (0, 16), alone: standing diagonally its last deck would be at (4, 20).
    SetUpMatch().boards[1].grid = {};
    SetUpMatch().boards[1].ships[2] = MakeShipPlace(0, 16, 0);
    StampShip(SetUpMatch().boards[1], 2);
    const Board before = Match().boards[1];
    Act(ActionKind::Turn, 4, 16);
    EXPECT_EQ(Match().boards[1], before);
    EXPECT_EQ(Match().view, before.grid);
    EXPECT_FALSE(Held().active);
}

TEST_F(Placing, ATurnOfAHeldShipKeepsItHeldUntilItIsPutDown)
{
    Act(ActionKind::PickUp, 15, 13); // ship 4's first deck
    Act(ActionKind::Turn, 15, 13);
    EXPECT_EQ(Ship(4).orientation, 1);
    EXPECT_TRUE(Held().active);
    EXPECT_EQ(Held().at, (Cell{15, 13}));
    Act(ActionKind::MoveHeld, 15, 14);
    EXPECT_EQ(Ship(4), MakeShipPlace(15, 13, 1));
    game.Perform({ActionKind::PutDown});
    Act(ActionKind::MoveHeld, 15, 16);
    EXPECT_EQ(Ship(4), MakeShipPlace(15, 13, 1));
}

} // namespace
