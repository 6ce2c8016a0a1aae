// The generator: its range, its repeatability, an even spread, and the clock
// it is reseeded from.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "random.h"

namespace {

class RandomTest : public ::testing::Test {
protected:
    std::vector<std::uint32_t> Draws(std::uint32_t n, int count)
    {
        std::vector<std::uint32_t> draws;
        for (int i = 0; i < count; ++i)
            draws.push_back(random.Below(n));
        return draws;
    }

    double ChiSquare(std::uint32_t n, int count);

    Random random;
};

double RandomTest::ChiSquare(std::uint32_t n, int count)
{
    std::vector<int> bins(n);
    for (int i = 0; i < count; ++i)
        ++bins[random.Below(n)];
    const double expected = static_cast<double>(count) / n;
    double sum = 0;
    for (int observed : bins)
        sum += (observed - expected) * (observed - expected) / expected;
    return sum;
}

TEST_F(RandomTest, DrawsStayBelowTheBoundAndReachItsTop)
{
    random.Seed(2024);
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
    random.Seed(12345);
    EXPECT_EQ(Draws(20, 10), (std::vector<std::uint32_t>{10, 1, 5, 13, 4, 17, 10, 18, 1, 10}));
    // The first two engine outputs lie in the rejected top of the range here.
    random.Seed(12345);
    EXPECT_EQ(Draws(0xC0000000u, 4), (std::vector<std::uint32_t>{1358822685, 561383553, 789925284, 170765737}));
}

TEST_F(RandomTest, TheSameSeedRepeatsTheSequence)
{
    random.Seed(86'399'999);
    const std::vector<std::uint32_t> first = Draws(20, 200);
    Draws(4, 37); // wherever the generator stands, reseeding starts over
    random.Seed(86'399'999);
    EXPECT_EQ(Draws(20, 200), first);
    random.Seed(86'399'998);
    EXPECT_NE(Draws(20, 200), first);
}

TEST_F(RandomTest, DrawsSpreadEvenly)
{
    // Loose bounds: a sound draw exceeds them one time in a thousand, and the
    // seed is fixed, so the outcome never changes from run to run.
    struct Case {
        std::uint32_t n;
        int count;
        double bound; // chi-square, n − 1 degrees of freedom, p = 0.001
    };
    const Case cases[] = {{20, 200'000, 43.82}, {3, 300'000, 13.82}, {4, 200'000, 16.27}};
    random.Seed(4711);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n = " << c.n);
        EXPECT_LT(ChiSquare(c.n, c.count), c.bound);
    }
}

// A plain remainder of a 32-bit draw favours the low results; it barely shows
// for small n but doubles their weight for these.
TEST_F(RandomTest, LargeBoundsShowNoRemainderBias)
{
    struct Case {
        std::uint32_t n;
        std::uint32_t below; // the results a plain remainder would favour
        double fair;         // their share under an even draw
    };
    const Case cases[] = {
        {0xC0000000u, 0x40000000u, 1.0 / 3.0}, // a remainder would give them 1/2
        {0xA0000000u, 0x60000000u, 0.6},       // and 3/4 here
    };
    random.Seed(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n = " << c.n);
        const int count = 20'000;
        int below = 0;
        for (std::uint32_t r : Draws(c.n, count))
            below += r < c.below;
        EXPECT_NEAR(static_cast<double>(below) / count, c.fair, 0.02);
    }
}

TEST_F(RandomTest, ReseedingFromTheClockSeedsWithItsReading)
{
    std::uint32_t reading = 777;
    random = Random([&reading] { return reading; });
    EXPECT_EQ(random.ClockReading(), 777u);
    random.ReseedFromClock();
    const std::vector<std::uint32_t> fromClock = Draws(20, 50);
    random.Seed(777);
    EXPECT_EQ(Draws(20, 50), fromClock);

    reading = 778;
    random.ReseedFromClock();
    EXPECT_NE(Draws(20, 50), fromClock);
}

TEST_F(RandomTest, AnEmptyClockReadsTheTimeOfDay)
{
    const Random stopped([] { return 4'000'000'000u; }); // no time of day reads like this
    ASSERT_EQ(stopped.ClockReading(), 4'000'000'000u);
    const Random unset{Clock{}};
    EXPECT_LT(unset.ClockReading(), 86'401'000u); // a day, and a leap second
}

} // namespace
