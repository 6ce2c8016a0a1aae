// The timer rules the match relies on, held by the virtual clock: the table
// in timer_contract.h, which the window's Qt timers are held to as well, and
// what only a virtual clock does, nested advancing.
#include <gtest/gtest.h>

#include <ostream>

#include "case_name.h"
#include "fake_port.h"
#include "timer_contract.h"

namespace timercontract {

// A case shows as its name in GoogleTest's messages.
void PrintTo(const TimerCase& timerCase, std::ostream* out)
{
    *out << timerCase.name;
}

} // namespace timercontract

namespace {

using timercontract::Notes;
using timercontract::TimerCase;

class VirtualClockRig : public timercontract::TimerRig {
public:
    VirtualClockRig()
    {
        port.dispatch = [this](TimerId timer) {
            if (onTick)
                onTick(timer);
        };
    }

    GamePort& Port() override { return port; }
    std::uint32_t Interval(TimerId timer) const override { return port.TimerInterval(timer); }
    std::int64_t RemainingMs(TimerId timer) const override
    {
        return static_cast<std::int64_t>(port.DueAt(timer)) - static_cast<std::int64_t>(port.Now());
    }
    bool RunUntilDueWithin(TimerId timer, std::uint32_t ms) override
    {
        if (!port.TimerRunning(timer))
            return false;
        if (RemainingMs(timer) > ms)
            port.Advance(static_cast<std::uint64_t>(RemainingMs(timer) - ms));
        return true;
    }
    bool RunUntil(const std::function<bool()>& done) override { return port.AdvanceUntil(done, Bound); }
    bool AskUntil(const std::function<bool()>& ready) override
    {
        bool held = false;
        port.answer = [&](const std::string&) {
            held = port.AdvanceUntil(ready, Bound);
            return false;
        };
        port.Confirm("?");
        port.answer = nullptr;
        return held;
    }
    bool ExactTimes() const override { return true; }

    FakePort port;

private:
    static constexpr std::uint64_t Bound = 60'000;
};

class TimerContract : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerContract, Holds)
{
    VirtualClockRig rig;
    Notes notes;
    GetParam().run(rig, notes);
    for (const std::string& failed : notes.failed)
        ADD_FAILURE() << failed;
}

std::string TestName(const ::testing::TestParamInfo<TimerCase>& info)
{
    return CaseName(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(VirtualClock, TimerContract, ::testing::ValuesIn(timercontract::Cases()), TestName);

TEST(VirtualClock, AdvancingInsideAHandlerRunsLaterTimersFirst)
{
    // As the nested loop of a modal box lets due timers fire before it returns.
    FakePort port;
    port.SetTimerInterval(TimerId::PlacingMessage, 3000);
    port.dispatch = [&port](TimerId timer) { port.StopTimer(timer); };
    port.StartTimer(TimerId::PlacingMessage);
    port.answer = [&port](const std::string&) {
        port.Advance(5000);
        return false;
    };
    EXPECT_FALSE(port.Confirm("?"));
    EXPECT_EQ(port.ticks, (std::vector<std::pair<TimerId, std::uint64_t>>{{TimerId::PlacingMessage, 3000}}));
    EXPECT_EQ(port.Now(), 5000u);
    port.Advance(0);
    EXPECT_EQ(port.Now(), 5000u) << "time never runs backwards";
}

} // namespace
