// Dragging and turning ships while placing, in cells.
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
    void Drag(MouseButton button, CellPair from, std::initializer_list<CellPair> path)
    {
        game.BoardPressed(button, from.first, from.second);
        for (auto [x, y] : path)
            game.BoardMoved(x, y);
        game.BoardReleased();
    }
};

TEST_F(Placing, PressesOnWaterOrOffTheCellsChangeNothing)
{
    const Board before = Match().boards[1];
    for (MouseButton button : {MouseButton::Left, MouseButton::Middle, MouseButton::Right}) {
        game.BoardPressed(button, 0, 0);
        game.BoardPressed(button, -1, -1);
        EXPECT_FALSE(game.Drag().active);
    }
    game.BoardPressed(MouseButton::Left, 5, 5); // ship 1, released in place
    game.BoardMoved(5, 5);
    game.BoardReleased();
    EXPECT_EQ(Match().boards[1], before);
    EXPECT_EQ(Match().view, before.grid);
}

TEST_F(Placing, TheGrabbedCellStaysUnderThePointer)
{
    for (MouseButton button : {MouseButton::Left, MouseButton::Middle}) {
        SCOPED_TRACE(int(button));
        PlaceDefaultFleet(SetUpMatch().boards[1]);
        Drag(button, {8, 15}, {{9, 15}, {9, 14}, {10, 13}}); // ship 5 by its last deck
        EXPECT_EQ(Ship(5), MakeShipPlace(9, 13, 0));
        EXPECT_EQ(Match().view, Match().boards[1].grid);
        EXPECT_EQ(CountIntactDecks(Match().boards[1]), FleetDecks);
    }
}

TEST_F(Placing, ADragStopsAtTheLastLegalPlaceAndJumpsOnWhenItCan)
{
    // Ship 5 at (7..9, 15), grabbed by its first deck, towards ship 3 at (2..5, 10).
    game.BoardPressed(MouseButton::Left, 7, 15);
    game.BoardMoved(7, 11);
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 11, 0));
    game.BoardMoved(6, 11); // refused: (6, 11) would touch (5, 10) at a corner
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 11, 0));
    EXPECT_EQ(game.Drag().x, 7);
    game.BoardMoved(6, 11); // the same cell again is tested again, against the last accepted one
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 11, 0));
    game.BoardMoved(2, 8); // one jump across ship 3's row to a legal place
    EXPECT_EQ(Ship(5), MakeShipPlace(2, 8, 0));
    game.BoardMoved(-1, -1); // off the cells: always refused
    EXPECT_EQ(Ship(5), MakeShipPlace(2, 8, 0));
    game.BoardMoved(3, 0);
    EXPECT_EQ(Ship(5), MakeShipPlace(3, 0, 0)) << "back over the board it follows again";
    game.BoardMoved(-3, 0); // past the left edge
    EXPECT_EQ(Ship(5), MakeShipPlace(3, 0, 0));
    game.BoardReleased();
    game.BoardMoved(10, 0);
    EXPECT_EQ(Ship(5), MakeShipPlace(3, 0, 0)) << "released";
}

TEST_F(Placing, RightPressesTurnAboutTheOriginThroughFourOrientations)
{
    // Ship 4, the T at (15, 12), has room for every orientation.
    const ShipPlace start = Ship(4);
    for (std::uint8_t turn = 1; turn <= 4; ++turn) {
        game.BoardPressed(MouseButton::Right, Ship(4).x + ShipShapes[4][Ship(4).orientation].dx[0],
                           Ship(4).y + ShipShapes[4][Ship(4).orientation].dy[0]);
        game.BoardReleased();
        EXPECT_EQ(Ship(4), MakeShipPlace(start.x, start.y, turn % 4));
        EXPECT_EQ(Match().view, Match().boards[1].grid);
    }
    EXPECT_FALSE(game.Drag().active);
}

TEST_F(Placing, ATurnThatDoesNotFitLeavesTheShip)
{
    // Ship 2 along x at (0, 16), alone: standing diagonally its last deck would be at (4, 20).
    SetUpMatch().boards[1].grid = {};
    SetUpMatch().boards[1].ships[2] = MakeShipPlace(0, 16, 0);
    StampShip(SetUpMatch().boards[1], 2);
    const Board before = Match().boards[1];
    game.BoardPressed(MouseButton::Right, 4, 16);
    EXPECT_EQ(Match().boards[1], before);
    EXPECT_EQ(Match().view, before.grid);
    EXPECT_FALSE(game.Drag().active);
}

TEST_F(Placing, ARightPressDuringADragTurnsAndTheDragGoesOnUntilARelease)
{
    game.BoardPressed(MouseButton::Left, 15, 13); // ship 4's first deck
    game.BoardPressed(MouseButton::Right, 15, 13);
    EXPECT_EQ(Ship(4).orientation, 1);
    EXPECT_TRUE(game.Drag().active);
    EXPECT_EQ(game.Drag().x, 15);
    EXPECT_EQ(game.Drag().y, 13);
    game.BoardMoved(15, 14);
    EXPECT_EQ(Ship(4), MakeShipPlace(15, 13, 1));
    game.BoardReleased(); // the right button's release ends it, the left still held
    game.BoardMoved(15, 16);
    EXPECT_EQ(Ship(4), MakeShipPlace(15, 13, 1));
}

} // namespace
