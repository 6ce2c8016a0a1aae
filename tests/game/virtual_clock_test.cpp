// The timer rules the match relies on, held by the virtual clock exactly as
// the window's timers hold them.
#include <gtest/gtest.h>

#include "fake_port.h"

namespace {

using TTick = std::pair<TTimerId, std::uint64_t>;
constexpr TTimerId T1 = TTimerId::Timer1;
constexpr TTimerId T4 = TTimerId::Timer4;

// Ticks go nowhere but the clock's own record, unless a case stops a timer
// from its handler as the game's one-shot timers do.
class VirtualClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        Port.Dispatch = [this](TTimerId timer) {
            if (timer == T1)
                Port.StopTimer(T1);
        };
    }
    TFakePort Port;
};

TEST_F(VirtualClock, StartingARunningTimerChangesNothing)
{
    Port.StartTimer(T1);
    Port.Advance(2000);
    Port.StartTimer(T1);
    Port.Advance(1000);
    ASSERT_FALSE(Port.Ticks.empty());
    EXPECT_EQ(Port.Ticks.front(), TTick(T1, 3000));
}

TEST_F(VirtualClock, ADifferentIntervalRestartsTheCountTheSameDoesNot)
{
    Port.StartTimer(T4); // 300
    Port.Advance(200);
    Port.SetTimerInterval(T4, 300);
    Port.Advance(100);
    Port.SetTimerInterval(T4, 500);
    Port.Advance(1000);
    Port.StopTimer(T4);
    EXPECT_EQ(Port.Ticks, (std::vector<TTick>{{T4, 300}, {T4, 800}, {T4, 1300}}));
}

TEST_F(VirtualClock, RepeatsUntilStoppedAndFiresTimersDueTogetherInStartOrder)
{
    Port.SetTimerInterval(T4, 3000);
    Port.StartTimer(T4);
    Port.StartTimer(T1);
    Port.Advance(3000);
    Port.Advance(3000);
    EXPECT_EQ(Port.Ticks, (std::vector<TTick>{{T4, 3000}, {T1, 3000}, {T4, 6000}}));
    EXPECT_FALSE(Port.TimerRunning(T1)) << "one-shot by stopping in its handler";
    EXPECT_TRUE(Port.TimerRunning(T4));
}

TEST_F(VirtualClock, AdvancingInsideAHandlerRunsLaterTimersFirst)
{
    // As the nested loop of a modal box lets due timers fire before it returns.
    Port.StartTimer(T1);
    Port.Answer = [this](const std::string&) {
        Port.Advance(5000);
        return false;
    };
    EXPECT_FALSE(Port.Confirm("?"));
    EXPECT_EQ(Port.Ticks, (std::vector<TTick>{{T1, 3000}}));
    EXPECT_EQ(Port.Now, 5000u);
    Port.Advance(0);
    EXPECT_EQ(Port.Now, 5000u) << "time never runs backwards";
}

} // namespace
