// The commitment scheme and the checks of a revealed fleet, below the match.
#include <gtest/gtest.h>

#include "commitment.h"
#include "fleet_check.h"
#include "session_fixture.h"

TEST(Commitment, OpensEachCellToWhatItHeldAndNothingElse)
{
    const Board board = SeededFleet(4);
    const std::vector<Salt> salts = FreshSalts();
    const std::vector<Digest> digests = CommitBoard(board, salts);
    for (int i = 0; i < CellCount; ++i) {
        const auto cell = CellIndex(i);
        const std::uint8_t content = ContentAt(board, cell);
        EXPECT_TRUE(OpensTo(digests, Opening{cell, content, salts[i]}));
        EXPECT_FALSE(OpensTo(digests, Opening{cell, std::uint8_t(content ^ 1), salts[i]}));
        // A salt or a digest is bound to its cell: the neighbour's does not fit.
        EXPECT_FALSE(OpensTo(digests, Opening{cell, content, salts[(i + 1) % CellCount]}));
    }
    const auto opened = OpenBoard(digests, salts);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(*opened, board.grid);
}

TEST(Commitment, SaltsAreFreshEachTime)
{
    const std::vector<Salt> a = FreshSalts(), b = FreshSalts();
    ASSERT_EQ(a.size(), std::size_t(CellCount));
    EXPECT_NE(a, b);
    EXPECT_NE(a[0], a[1]);
}

TEST(FleetCheck, EveryRandomFleetIsLegalAndRevealsItself)
{
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        const Board board = SeededFleet(seed);
        ASSERT_TRUE(IsLegalFleetGrid(board.grid)) << seed;
        const std::vector<Salt> salts = FreshSalts();
        RevealMessage reveal{{board.ships.items.begin(), board.ships.items.end()}, salts};
        EXPECT_EQ(CheckReveal(CommitBoard(board, salts), reveal), std::nullopt) << seed;
        Board stamped;
        EXPECT_EQ(StampFleet(reveal.ships, stamped), std::nullopt) << seed;
        EXPECT_EQ(stamped, board) << seed;
    }
}

TEST(FleetCheck, AGridThatIsNotTheSixShipsIsNotAFleet)
{
    Board board;
    PlaceDefaultFleet(board);
    CellGrid grid = board.grid;
    EXPECT_TRUE(IsLegalFleetGrid(grid));
    grid[0][0] = CellDeck; // a seventh ship of one deck
    EXPECT_FALSE(IsLegalFleetGrid(grid));
    grid = board.grid;
    grid[5][5] = CellWater; // ship 1 with five decks
    EXPECT_FALSE(IsLegalFleetGrid(grid));
    EXPECT_FALSE(IsLegalFleetGrid(CellGrid{}));
}

TEST(FleetCheck, ASaltThatOpensNeitherContentIsAMismatch)
{
    const Board board = SeededFleet(8);
    std::vector<Salt> salts = FreshSalts();
    const std::vector<Digest> digests = CommitBoard(board, salts);
    salts[123][5] ^= 0x40;
    RevealMessage reveal{{board.ships.items.begin(), board.ships.items.end()}, salts};
    EXPECT_EQ(CheckReveal(digests, reveal), Violation::RevealMismatch);
}
