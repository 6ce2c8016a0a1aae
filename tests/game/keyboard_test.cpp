// The keyboard's cursor: where it shows, how it carries a ship, marks a
// salvo, and what a screen reader hears on the way; then whole matches played
// through actions at the cursor alone.
#include "match_fixture.h"

namespace {

class Keyboard : public MatchTest {
protected:
    const BoardCursor& Cursor() const { return game.Input().cursor; }
    const HeldShip& Held() const { return game.Input().held; }
    const ShipPlace& Ship(std::uint8_t s) const { return Match().boards[Match().currentPlayer].ships[s]; }

    void Step(std::int32_t dx, std::int32_t dy) { game.Perform({ActionKind::CursorStep, {dx, dy}}); }
    void Press() { game.Perform({ActionKind::CursorPress}); }
    void TurnKey() { game.Perform({ActionKind::CursorTurn}); }

    // Walks the cursor to a cell with single steps, as the arrows would,
    // diagonally first. Shows it first if it is hidden.
    void CursorTo(Cell target)
    {
        if (!Cursor().shown)
            Step(0, 0);
        for (int steps = 0; Cursor().at != target; ++steps) {
            ASSERT_LT(steps, 2 * GridSize) << "the cursor does not reach (" << target.x << ", " << target.y << ")";
            const auto toward = [](std::int32_t from, std::int32_t to) { return to > from ? 1 : to < from ? -1 : 0; };
            Step(toward(Cursor().at.x, target.x), toward(Cursor().at.y, target.y));
        }
    }

    // Every intact deck of the target, as a sharp shooter would know them.
    std::vector<Cell> DecksOf(const Board& board) const
    {
        std::vector<Cell> decks;
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y)
                if (board.grid[x][y] == CellDeck)
                    decks.push_back({x, y});
        return decks;
    }

    void MarkAtCursor(const std::vector<Cell>& cells)
    {
        for (const Cell& cell : cells) {
            CursorTo(cell);
            Press();
        }
    }
};

TEST_F(Keyboard, TheCursorShowsAtTheFirstKeyOnlyWhereTheBoardIsInView)
{
    // On the start picture and under a message nothing of the cursor shows or moves.
    for (ActionKind kind : {ActionKind::CursorStep, ActionKind::CursorPress, ActionKind::CursorTurn})
        game.Perform({kind, {1, 1}});
    EXPECT_FALSE(Cursor().shown);
    game.Perform({ActionKind::StartTwoPlayers});
    Step(1, 1);
    EXPECT_FALSE(Cursor().shown);
    WaitOutMessage();

    // The first key only shows it, on the top-left cell; later keys act.
    const Board before = Match().boards[1];
    Press();
    EXPECT_TRUE(Cursor().shown);
    EXPECT_EQ(Cursor().at, (Cell{0, 0}));
    EXPECT_FALSE(Held().active);
    EXPECT_EQ(Match().boards[1], before);
    Step(-1, 0);
    Step(0, -1);
    EXPECT_EQ(Cursor().at, (Cell{0, 0})) << "at the edge it stays";
    Step(1, 1);
    EXPECT_EQ(Cursor().at, (Cell{1, 1}));

    // A press of the pointer hides it; the next key shows it where it was left.
    Act(ActionKind::PickUp, 10, 10);
    EXPECT_FALSE(Cursor().shown);
    Step(1, 0);
    EXPECT_TRUE(Cursor().shown);
    EXPECT_EQ(Cursor().at, (Cell{1, 1}));
    CursorTo({19, 19});
    Step(1, 0);
    Step(0, 1);
    EXPECT_EQ(Cursor().at, (Cell{19, 19}));
}

TEST_F(Keyboard, TheCursorCarriesAShipAsFarAsItFitsAndEscPutsItBack)
{
    StartAndPlace(2);
    CursorTo({7, 15}); // ship 5 at (7..9, 15), along x
    const ShipPlace start = Ship(5);
    Press();
    ASSERT_TRUE(Held().active);
    EXPECT_EQ(Held().holder, Holder::Cursor);
    EXPECT_EQ(port.said.back(), SaidPickedUp);
    for (int i = 0; i < 4; ++i)
        Step(0, -1);
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 11, 0));
    EXPECT_EQ(Cursor().at, (Cell{7, 11}));
    EXPECT_EQ(Match().view, Match().boards[1].grid);
    // (6, 11) would touch ship 3 at (5, 10): the ship and the cursor both stay.
    Step(-1, 0);
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 11, 0));
    EXPECT_EQ(Cursor().at, (Cell{7, 11}));
    EXPECT_EQ(port.said.back(), SaidNoRoom);

    // The pointer going by, or a button coming up somewhere, leaves it with the cursor.
    Act(ActionKind::MoveHeld, 15, 3);
    game.Perform({ActionKind::PutDown});
    EXPECT_TRUE(Held().active);
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 11, 0));

    // Turned while carried, it stays under the cursor.
    TurnKey();
    EXPECT_EQ(Ship(5).orientation, 1);
    EXPECT_EQ(port.said.back(), SaidTurned);
    EXPECT_TRUE(Held().active);
    EXPECT_EQ(ShipAt(Cursor().at.x, Cursor().at.y, Match().boards[1]), 5);

    game.Perform({ActionKind::PutBack});
    EXPECT_FALSE(Held().active);
    EXPECT_EQ(Ship(5), start);
    EXPECT_EQ(Cursor().at, (Cell{7, 15}));
    EXPECT_EQ(Match().view, Match().boards[1].grid);
    EXPECT_EQ(port.said.back(), SaidPutBack);

    // Put down for good, it stays where the cursor left it.
    Press();
    Step(0, -1);
    Press();
    EXPECT_FALSE(Held().active);
    EXPECT_EQ(port.said.back(), SaidPutDown);
    Step(0, -1);
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 14, 0));
    game.Perform({ActionKind::PutBack});
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 14, 0)) << "nothing is held: Esc puts nothing back";
}

TEST_F(Keyboard, ABoxOrTheEndOfPlacingLetsGoOfWhatTheCursorCarries)
{
    StartAndPlace(2);
    CursorTo({5, 5});
    Press();
    ASSERT_TRUE(Held().active);
    game.Perform({ActionKind::LetGo});
    EXPECT_FALSE(Held().active);
    Press();
    ASSERT_TRUE(Held().active);
    game.Perform({ActionKind::Finish});
    EXPECT_FALSE(Held().active);
    game.Perform({ActionKind::PutBack});
    EXPECT_EQ(Match().view, CellGrid{}) << "player 1's fleet stays out of view";
}

TEST_F(Keyboard, SpaceAndRMarkWhileAimingAndEachMarkIsHeard)
{
    StartAndPlace(1);
    game.Perform({ActionKind::Finish});
    WaitOutMessage();
    CursorTo({3, 4});
    Press();
    EXPECT_EQ(Match().view[3][4], CellMark);
    EXPECT_EQ(port.said.back(), SaidMarked(23));
    TurnKey();
    EXPECT_EQ(Match().view[3][4], CellWater);
    EXPECT_EQ(port.said.back(), SaidUnmarked(24));
    EXPECT_EQ(port.counterCaption, CounterCaption(24));
}

TEST_F(Keyboard, TheComputersSalvoIsHeardWhenItHasFallen)
{
    ToComputerTurn();
    const int salvo = Match().shotsLeft;
    CursorTo({0, 0});
    Press(); // the computer is marking: nothing happens
    EXPECT_EQ(Match().view[0][0], CellWater);
    ASSERT_TRUE(port.AdvanceUntil([this] { return Match().phase == MatchPhase::Results; }));
    int hits = 0;
    for (const auto& column : Match().boards[1].grid)
        for (std::uint8_t cell : column)
            hits += cell == CellHit;
    EXPECT_EQ(port.said.back(), SaidSalvoFell("компьютера", hits, salvo - hits));
}

// From the first key to the victory with the cursor alone: player 1 moves a
// ship while placing and sinks the computer's fleet in one salvo.
TEST_F(Keyboard, OnePlayerMatchToVictory)
{
    game.Perform({ActionKind::StartOnePlayer});
    game.Perform({ActionKind::EndMessage});
    ASSERT_EQ(Match().phase, MatchPhase::Placing);
    CursorTo({2, 17}); // ship 6, the two-decker
    Press();
    for (int i = 0; i < 8; ++i)
        Step(1, 0);
    Press();
    EXPECT_EQ(Match().boards[1].ships[6], MakeShipPlace(10, 17, 1));
    game.Perform({ActionKind::Finish});
    game.Perform({ActionKind::EndMessage});
    ASSERT_EQ(Match().phase, MatchPhase::Aiming);

    MarkAtCursor(DecksOf(Match().boards[2]));
    EXPECT_EQ(Match().shotsLeft, 0);
    game.Perform({ActionKind::Finish});
    EXPECT_TRUE(port.questions.empty());
    EXPECT_FALSE(Match().active);
    EXPECT_EQ(port.messageCaption, VictoryMessage(1));
    EXPECT_EQ(port.said.back(), SaidSalvoFell("игрока 1", FleetDecks, 0));

    // The victory stands over the board as a message does: the cursor leaves
    // the view, and its keys do nothing.
    EXPECT_FALSE(game.CursorInView());
    const Cell at = Cursor().at;
    const CellGrid view = Match().view;
    Step(-1, 0);
    Press();
    TurnKey();
    EXPECT_EQ(Cursor().at, at);
    EXPECT_EQ(Match().view, view);
}

// Two people take turns at one keyboard; player 2 misses, and player 1's
// second salvo sinks the last deck.
TEST_F(Keyboard, TwoPlayerMatchToVictory)
{
    game.Perform({ActionKind::StartTwoPlayers});
    game.Perform({ActionKind::EndMessage});
    CursorTo({15, 13}); // player 1 turns the T
    TurnKey();
    EXPECT_EQ(Match().boards[1].ships[4].orientation, 1);
    game.Perform({ActionKind::Finish});
    game.Perform({ActionKind::EndMessage});
    ASSERT_EQ(Match().currentPlayer, 2);
    game.Perform({ActionKind::Finish});
    game.Perform({ActionKind::EndMessage});
    ASSERT_EQ(Match().phase, MatchPhase::Aiming);
    ASSERT_EQ(Match().currentPlayer, 1);

    std::vector<Cell> decks = DecksOf(Match().boards[2]);
    const Cell last = decks.back();
    decks.pop_back();
    decks.push_back({0, 0}); // water
    MarkAtCursor(decks);
    game.Perform({ActionKind::Finish});
    EXPECT_EQ(port.said.back(), SaidSalvoFell("игрока 1", FleetDecks - 1, 1));
    EXPECT_TRUE(Match().active);
    game.Perform({ActionKind::Finish});
    game.Perform({ActionKind::EndMessage});
    ASSERT_EQ(Match().currentPlayer, 2);
    EXPECT_EQ(Match().shotsLeft, 1);
    MarkAtCursor({{19, 0}});
    game.Perform({ActionKind::Finish});
    game.Perform({ActionKind::Finish});
    game.Perform({ActionKind::EndMessage});
    ASSERT_EQ(Match().currentPlayer, 1);
    MarkAtCursor({last});
    AnswerYes(); // shots to spare
    game.Perform({ActionKind::Finish});
    EXPECT_FALSE(Match().active);
    EXPECT_EQ(port.messageCaption, VictoryMessage(1));
}

} // namespace
