// The simulator's own pieces: reproducible games, salvos that mark only
// untried water, and the statistics it prints.
#include <gtest/gtest.h>

#include <array>

#include "match.h"
#include "random.h"
#include "shooter.h"
#include "stats.h"

namespace {

constexpr std::array<Shooter, 4> Kinds{Shooter{SkillLevel::Child}, Shooter{SkillLevel::Pupil},
                                       Shooter{SkillLevel::Student}, UniformShooter};

TEST(SalvoSim, TheSameSeedPlaysTheSameGameAndAnotherSeedOthers)
{
    int differing = 0;
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        const DuelResult once = PlayDuel(Shooter{SkillLevel::Student}, UniformShooter, seed);
        const DuelResult again = PlayDuel(Shooter{SkillLevel::Student}, UniformShooter, seed);
        EXPECT_EQ(once.winner, again.winner) << "seed " << seed;
        EXPECT_EQ(once.salvos, again.salvos) << "seed " << seed;
        EXPECT_EQ(SalvosToSink(Shooter{SkillLevel::Pupil}, seed), SalvosToSink(Shooter{SkillLevel::Pupil}, seed)) << "seed " << seed;
        differing += once.salvos != PlayDuel(Shooter{SkillLevel::Student}, UniformShooter, seed + 1000).salvos;
    }
    EXPECT_GT(differing, 0);
}

TEST(SalvoSim, SeededClocksReadTimesOfDayThatFollowFromTheSeed)
{
    Clock a = SeededClock(7);
    Clock b = SeededClock(7);
    Clock c = SeededClock(8);
    bool allEqual = true;
    for (int i = 0; i < 50; ++i) {
        const std::uint32_t reading = a();
        EXPECT_LT(reading, 86'400'000u);
        EXPECT_EQ(reading, b());
        allEqual = allEqual && reading == c();
    }
    EXPECT_FALSE(allEqual);
}

// 400 cells at 24 shots a salvo: every cell has been shot at after 17 salvos.
TEST(SalvoSim, EveryShooterSinksAFleetWithinSeventeenSalvos)
{
    for (Shooter kind : Kinds)
        for (std::uint64_t seed = 0; seed < 30; ++seed) {
            const int salvos = SalvosToSink(kind, seed);
            EXPECT_GE(salvos, 1);
            EXPECT_LE(salvos, 17) << ShooterName(kind) << " seed " << seed;
        }
}

TEST(SalvoSim, ASalvoMarksOnlyUntriedWaterAndStopsWhenNoneIsLeft)
{
    Board target;
    PlaceDefaultFleet(target);
    struct Case {
        int untried;
        int shots;
        int marked;
    };
    for (Shooter kind : Kinds)
        for (const Case& c : {Case{400, 24, 24}, Case{30, 24, 24}, Case{5, 24, 5}, Case{0, 3, 0}}) {
            CellGrid view{};
            int left = c.untried;
            for (auto& column : view)
                for (std::uint8_t& cell : column)
                    if (left > 0)
                        --left;
                    else
                        cell = CellMiss;
            const CellGrid before = view;
            Random random([] { return 4242u; });
            EXPECT_EQ(MarkSalvo(kind, view, target, c.shots, random), c.marked) << ShooterName(kind);
            int marks = 0;
            for (int x = 0; x < GridSize; ++x)
                for (int y = 0; y < GridSize; ++y) {
                    if (view[x][y] == CellMark) {
                        ++marks;
                        EXPECT_EQ(before[x][y], CellWater);
                    } else {
                        EXPECT_EQ(view[x][y], before[x][y]);
                    }
                }
            EXPECT_EQ(marks, c.marked) << ShooterName(kind);
        }
}

TEST(SalvoSim, SpreadTakesTheMiddleOfAnEvenCountAndTheNearestRank)
{
    const Spread spread = SpreadOf({10, 1, 4, 3, 2, 9, 8, 7, 6, 5});
    EXPECT_DOUBLE_EQ(spread.mean, 5.5);
    EXPECT_DOUBLE_EQ(spread.median, 5.5);
    EXPECT_DOUBLE_EQ(spread.p90, 9);
    EXPECT_DOUBLE_EQ(SpreadOf({3}).p90, 3);
}

TEST(SalvoSim, WilsonIntervalsMatchPublishedValues)
{
    struct Case {
        long successes;
        long trials;
        double low;
        double high;
    };
    for (const Case& c : {Case{0, 10, 0.0, 0.2775}, Case{10, 10, 0.7225, 1.0}, Case{50, 100, 0.4038, 0.5962},
                          Case{81, 263, 0.2553, 0.3662}}) {
        const Proportion p = WilsonInterval(c.successes, c.trials);
        EXPECT_NEAR(p.low, c.low, 5e-4) << c.successes << "/" << c.trials;
        EXPECT_NEAR(p.high, c.high, 5e-4) << c.successes << "/" << c.trials;
    }
}

} // namespace
