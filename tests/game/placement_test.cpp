// Dragging and turning ships while placing, in cells.
#include "match_fixture.h"

namespace {

using TCell = std::pair<std::int32_t, std::int32_t>;

class Placing : public MatchTest {
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        StartAndPlace(2);
    }
    static const TShipPlace& Ship(std::uint8_t s) { return Boards[1].Ships[s]; }
    static void Drag(TMouseButton button, TCell from, std::initializer_list<TCell> path)
    {
        DrawGrid1MouseDown(button, from.first, from.second);
        for (auto [x, y] : path)
            DrawGrid1MouseMove(x, y);
        DrawGrid1MouseUp();
    }
};

TEST_F(Placing, PressesOnWaterOrOffTheCellsChangeNothing)
{
    const TBoard before = Boards[1];
    for (TMouseButton button : {TMouseButton::Left, TMouseButton::Middle, TMouseButton::Right}) {
        DrawGrid1MouseDown(button, 0, 0);
        DrawGrid1MouseDown(button, -1, -1);
        EXPECT_FALSE(Dragging);
    }
    DrawGrid1MouseDown(TMouseButton::Left, 5, 5); // ship 1, released in place
    DrawGrid1MouseMove(5, 5);
    DrawGrid1MouseUp();
    EXPECT_EQ(Boards[1], before);
    EXPECT_EQ(ViewGrid, before.Grid);
}

TEST_F(Placing, TheGrabbedCellStaysUnderThePointer)
{
    for (TMouseButton button : {TMouseButton::Left, TMouseButton::Middle}) {
        SCOPED_TRACE(int(button));
        PlaceDefaultFleet(Boards[1]);
        Drag(button, {8, 15}, {{9, 15}, {9, 14}, {10, 13}}); // ship 5 by its last deck
        EXPECT_EQ(Ship(5), MakeShipPlace(9, 13, 0));
        EXPECT_EQ(ViewGrid, Boards[1].Grid);
        EXPECT_EQ(CountIntactDecks(Boards[1]), FleetDecks);
    }
}

TEST_F(Placing, ADragStopsAtTheLastLegalPlaceAndJumpsOnWhenItCan)
{
    // Ship 5 at (7..9, 15), grabbed by its first deck, towards ship 3 at (2..5, 10).
    DrawGrid1MouseDown(TMouseButton::Left, 7, 15);
    DrawGrid1MouseMove(7, 11);
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 11, 0));
    DrawGrid1MouseMove(6, 11); // refused: (6, 11) would touch (5, 10) at a corner
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 11, 0));
    EXPECT_EQ(DragX, 7);
    DrawGrid1MouseMove(6, 11); // the same cell again is tested again, against the last accepted one
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 11, 0));
    DrawGrid1MouseMove(2, 8); // one jump across ship 3's row to a legal place
    EXPECT_EQ(Ship(5), MakeShipPlace(2, 8, 0));
    DrawGrid1MouseMove(-1, -1); // off the cells: always refused
    EXPECT_EQ(Ship(5), MakeShipPlace(2, 8, 0));
    DrawGrid1MouseMove(3, 0);
    EXPECT_EQ(Ship(5), MakeShipPlace(3, 0, 0)) << "back over the board it follows again";
    DrawGrid1MouseMove(-3, 0); // past the left edge
    EXPECT_EQ(Ship(5), MakeShipPlace(3, 0, 0));
    DrawGrid1MouseUp();
    DrawGrid1MouseMove(10, 0);
    EXPECT_EQ(Ship(5), MakeShipPlace(3, 0, 0)) << "released";
}

TEST_F(Placing, RightPressesTurnAboutTheOriginThroughFourOrientations)
{
    // Ship 4, the T at (15, 12), has room for every orientation.
    const TShipPlace start = Ship(4);
    for (std::uint8_t turn = 1; turn <= 4; ++turn) {
        DrawGrid1MouseDown(TMouseButton::Right, Ship(4).X + ShipShapes[4][Ship(4).Orientation].DX[0],
                           Ship(4).Y + ShipShapes[4][Ship(4).Orientation].DY[0]);
        DrawGrid1MouseUp();
        EXPECT_EQ(Ship(4), MakeShipPlace(start.X, start.Y, turn % 4));
        EXPECT_EQ(ViewGrid, Boards[1].Grid);
    }
    EXPECT_FALSE(Dragging);
}

TEST_F(Placing, ATurnThatDoesNotFitLeavesTheShip)
{
    // Ship 2 along x at (0, 16), alone: standing diagonally its last deck would be at (4, 20).
    Boards[1].Grid = {};
    Boards[1].Ships[2] = MakeShipPlace(0, 16, 0);
    StampShip(Boards[1], 2);
    const TBoard before = Boards[1];
    DrawGrid1MouseDown(TMouseButton::Right, 4, 16);
    EXPECT_EQ(Boards[1], before);
    EXPECT_EQ(ViewGrid, before.Grid);
    EXPECT_FALSE(Dragging);
}

TEST_F(Placing, ARightPressDuringADragTurnsAndTheDragGoesOnUntilARelease)
{
    DrawGrid1MouseDown(TMouseButton::Left, 15, 13); // ship 4's first deck
    DrawGrid1MouseDown(TMouseButton::Right, 15, 13);
    EXPECT_EQ(Ship(4).Orientation, 1);
    EXPECT_TRUE(Dragging);
    EXPECT_EQ(DragX, 15);
    EXPECT_EQ(DragY, 13);
    DrawGrid1MouseMove(15, 14);
    EXPECT_EQ(Ship(4), MakeShipPlace(15, 13, 1));
    DrawGrid1MouseUp(); // the right button's release ends it, the left still held
    DrawGrid1MouseMove(15, 16);
    EXPECT_EQ(Ship(4), MakeShipPlace(15, 13, 1));
}

} // namespace
