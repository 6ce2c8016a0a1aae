// The generator: its range, its repeatability, an even spread, and the clock
// it is reseeded from.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "random.h"

namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { SetClock({}); }
    void TearDown() override { SetClock({}); }
};

std::vector<std::uint32_t> Draws(std::uint32_t n, int count)
{
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(Random(n));
    return draws;
}

double ChiSquare(std::uint32_t n, int count)
{
    std::vector<int> bins(n);
    for (int i = 0; i < count; ++i)
        ++bins[Random(n)];
    const double expected = static_cast<double>(count) / n;
    double sum = 0;
    for (int observed : bins)
        sum += (observed - expected) * (observed - expected) / expected;
    return sum;
}

TEST_F(RandomTest, DrawsStayBelowTheBoundAndReachItsTop)
{
    RandSeed(2024);
    for (std::uint32_t n : {1u, 2u, 3u, 4u, 19u, 20u, 21u, 1000u, 0x80000000u, 0x80000001u, 0xC0000000u, UINT32_MAX}) {
        SCOPED_TRACE(testing::Message() << "n = " << n);
        std::vector<bool> seen(n <= 20 ? n : 0);
        for (std::uint32_t r : Draws(n, 5000)) {
            ASSERT_LT(r, n);
            if (n <= 20)
                seen[r] = true;
        }
        for (std::uint32_t v = 0; v < seen.size(); ++v)
            EXPECT_TRUE(seen[v]) << v << " never drawn";
    }
}

// Layouts and the computer's shots replay from a clock reading only while
// these stay put; a change of engine or of the bounded draw shows here first.
TEST_F(RandomTest, SeedTwelveThreeFourFiveGivesTheseDraws)
{
    RandSeed(12345);
    EXPECT_EQ(Draws(20, 10), (std::vector<std::uint32_t>{10, 1, 5, 13, 4, 17, 10, 18, 1, 10}));
    // The first two engine outputs lie in the rejected top of the range here.
    RandSeed(12345);
    EXPECT_EQ(Draws(0xC0000000u, 4), (std::vector<std::uint32_t>{1358822685, 561383553, 789925284, 170765737}));
}

TEST_F(RandomTest, TheSameSeedRepeatsTheSequence)
{
    RandSeed(86'399'999);
    const std::vector<std::uint32_t> first = Draws(20, 200);
    Draws(4, 37); // wherever the generator stands, reseeding starts over
    RandSeed(86'399'999);
    EXPECT_EQ(Draws(20, 200), first);
    RandSeed(86'399'998);
    EXPECT_NE(Draws(20, 200), first);
}

TEST_F(RandomTest, DrawsSpreadEvenly)
{
    // Loose bounds: a sound draw exceeds them one time in a thousand, and the
    // seed is fixed, so the outcome never changes from run to run.
    struct TCase {
        std::uint32_t N;
        int Count;
        double Bound; // chi-square, n − 1 degrees of freedom, p = 0.001
    };
    const TCase cases[] = {{20, 200'000, 43.82}, {3, 300'000, 13.82}, {4, 200'000, 16.27}};
    RandSeed(4711);
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "n = " << c.N);
        EXPECT_LT(ChiSquare(c.N, c.Count), c.Bound);
    }
}

// A plain remainder of a 32-bit draw favours the low results; it barely shows
// for small n but doubles their weight for these.
TEST_F(RandomTest, LargeBoundsShowNoRemainderBias)
{
    struct TCase {
        std::uint32_t N;
        std::uint32_t Below; // the results a plain remainder would favour
        double Fair;         // their share under an even draw
    };
    const TCase cases[] = {
        {0xC0000000u, 0x40000000u, 1.0 / 3.0}, // a remainder would give them 1/2
        {0xA0000000u, 0x60000000u, 0.6},       // and 3/4 here
    };
    RandSeed(99);
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "n = " << c.N);
        const int count = 20'000;
        int below = 0;
        for (std::uint32_t r : Draws(c.N, count))
            below += r < c.Below;
        EXPECT_NEAR(static_cast<double>(below) / count, c.Fair, 0.02);
    }
}

TEST_F(RandomTest, RandomizeSeedsFromTheClock)
{
    SetClock([] { return 777u; });
    EXPECT_EQ(ClockMsOfDay(), 777u);
    Randomize();
    const std::vector<std::uint32_t> fromClock = Draws(20, 50);
    RandSeed(777);
    EXPECT_EQ(Draws(20, 50), fromClock);

    SetClock([] { return 778u; });
    Randomize();
    EXPECT_NE(Draws(20, 50), fromClock);
}

TEST_F(RandomTest, AnEmptyClockRestoresTheTimeOfDay)
{
    SetClock([] { return 4'000'000'000u; }); // no time of day reads like this
    ASSERT_EQ(ClockMsOfDay(), 4'000'000'000u);
    SetClock({});
    EXPECT_LT(ClockMsOfDay(), 86'401'000u); // a day, and a leap second
}

} // namespace
