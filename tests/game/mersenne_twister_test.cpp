// The lazy engine against the standard one: every layout and every computer
// shot replays from a clock reading only while the two agree word for word.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "mersenne_twister.h"

namespace {

TEST(MersenneTwister, DrawsWhatStdMt19937DrawsOverSeveralRounds)
{
    for (std::uint32_t seed : {0u, 1u, 5489u, 12345u, 86'399'999u, 0x80000000u, UINT32_MAX}) {
        MersenneTwister lazy(seed);
        std::mt19937 standard(seed);
        // Past three rounds of 624 words, so the wrap-round of every round is covered.
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(lazy(), standard()) << "seed " << seed << ", draw " << i;
    }
}

TEST(MersenneTwister, StartsWithTheStandardDefaultSeed)
{
    MersenneTwister lazy;
    std::mt19937 standard;
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ(lazy(), standard()) << "draw " << i;
}

// Reseeding part-way through a round, at a round's end and straight after a
// reseed must leave nothing of the old state behind.
TEST(MersenneTwister, AReseedAnywhereStartsAfresh)
{
    MersenneTwister lazy(7);
    for (int drawsBefore : {0, 1, 226, 227, 228, 396, 397, 623, 624, 625, 1500}) {
        for (int i = 0; i < drawsBefore; ++i)
            lazy();
        const auto seed = static_cast<std::uint32_t>(drawsBefore * 7919);
        lazy.Seed(seed);
        std::mt19937 standard(seed);
        for (int i = 0; i < 1300; ++i)
            ASSERT_EQ(lazy(), standard()) << "reseeded after " << drawsBefore << ", draw " << i;
    }
}

} // namespace
