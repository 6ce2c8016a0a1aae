// The timer rules the match relies on, held by the virtual clock exactly as
// the window's timers hold them.
#include <gtest/gtest.h>

#include "fake_port.h"

namespace {

using Tick = std::pair<TimerId, std::uint64_t>;
constexpr TimerId T1 = TimerId::PlacingMessage;
constexpr TimerId T4 = TimerId::ComputerShot;

// Ticks go nowhere but the clock's own record, unless a case stops a timer
// from its handler as the game's one-shot timers do.
class VirtualClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        port.SetTimerInterval(T1, 3000);
        port.SetTimerInterval(T4, 300);
        port.dispatch = [this](TimerId timer) {
            if (timer == T1)
                port.StopTimer(T1);
        };
    }
    FakePort port;
};

TEST_F(VirtualClock, StartingARunningTimerChangesNothing)
{
    port.StartTimer(T1);
    port.Advance(2000);
    port.StartTimer(T1);
    port.Advance(1000);
    ASSERT_FALSE(port.ticks.empty());
    EXPECT_EQ(port.ticks.front(), Tick(T1, 3000));
}

TEST_F(VirtualClock, ADifferentIntervalRestartsTheCountTheSameDoesNot)
{
    port.StartTimer(T4); // 300
    port.Advance(200);
    port.SetTimerInterval(T4, 300);
    port.Advance(100);
    port.SetTimerInterval(T4, 500);
    port.Advance(1000);
    port.StopTimer(T4);
    EXPECT_EQ(port.ticks, (std::vector<Tick>{{T4, 300}, {T4, 800}, {T4, 1300}}));
}

TEST_F(VirtualClock, RepeatsUntilStoppedAndFiresTimersDueTogetherInStartOrder)
{
    port.SetTimerInterval(T4, 3000);
    port.StartTimer(T4);
    port.StartTimer(T1);
    port.Advance(3000);
    port.Advance(3000);
    EXPECT_EQ(port.ticks, (std::vector<Tick>{{T4, 3000}, {T1, 3000}, {T4, 6000}}));
    EXPECT_FALSE(port.TimerRunning(T1)) << "one-shot by stopping in its handler";
    EXPECT_TRUE(port.TimerRunning(T4));
}

TEST_F(VirtualClock, AdvancingInsideAHandlerRunsLaterTimersFirst)
{
    // As the nested loop of a modal box lets due timers fire before it returns.
    port.StartTimer(T1);
    port.answer = [this](const std::string&) {
        port.Advance(5000);
        return false;
    };
    EXPECT_FALSE(port.Confirm("?"));
    EXPECT_EQ(port.ticks, (std::vector<Tick>{{T1, 3000}}));
    EXPECT_EQ(port.now, 5000u);
    port.Advance(0);
    EXPECT_EQ(port.now, 5000u) << "time never runs backwards";
}

} // namespace
