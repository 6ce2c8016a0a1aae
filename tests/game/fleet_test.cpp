#include <gtest/gtest.h>

#include "fleet.h"

TEST(Fleet, DefaultFleetHas24Decks)
{
    TBoard board;
    PlaceDefaultFleet(board);
    EXPECT_EQ(CountIntactDecks(board), 24);
}
