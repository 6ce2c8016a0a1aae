// The timer rules a game relies on (GamePort's four timers), written once as
// a table of cases that run against every clock that keeps them: the virtual
// clock of the headless tests and the window's Qt timers. Each side wraps its
// clock in a TimerRig and reports the notes a case leaves; no test framework here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "port.h"

namespace timercontract {

// A clock under test: the port whose timers it runs, and what a case needs
// to watch them. Ticks of the port's timers go to onTick.
class TimerRig {
public:
    virtual ~TimerRig() = default;

    std::function<void(TimerId)> onTick;

    virtual GamePort& Port() = 0;
    virtual std::uint32_t Interval(TimerId timer) const = 0;
    // Milliseconds to the running timer's next tick.
    virtual std::int64_t RemainingMs(TimerId timer) const = 0;
    // Lets time pass until the running timer's next tick is at most ms away.
    // False if that never came within the rig's own bound.
    virtual bool RunUntilDueWithin(TimerId timer, std::uint32_t ms) = 0;
    // Lets time pass until `done` holds; false if it did not within the rig's bound.
    virtual bool RunUntil(const std::function<bool()>& done) = 0;
    // Asks the port's confirmation and answers it once `ready` holds, time
    // going on inside the box meanwhile; false if `ready` never held.
    virtual bool AskUntil(const std::function<bool()>& ready) = 0;

    // What the clock can promise: the virtual clock ticks exactly on time;
    // real timers come late by whatever a busy machine adds, so a case then
    // tells a count begun afresh from one run on by wide margins only.
    virtual bool ExactTimes() const = 0;
};

// What a case found wrong, in words; empty when the clock kept the rule.
struct Notes {
    std::vector<std::string> failed;

    // False when the check failed, so that a case can stop where going on means nothing.
    bool Check(bool holds, const std::string& rule)
    {
        if (!holds)
            failed.push_back(rule);
        return holds;
    }
};

struct TimerCase {
    std::string name;
    std::function<void(TimerRig&, Notes&)> run;
};

inline constexpr TimerId First = TimerId::PlacingMessage;
inline constexpr TimerId Second = TimerId::ComputerShot;

// A running timer whose count has run down from CountInterval to CountLeft
// or less, before something is done to it. The margins are wide for real
// timers: begun afresh, the count is back above CountLeft by 200 ms or more.
inline constexpr std::uint32_t CountInterval = 600;
inline constexpr std::uint32_t CountLeft = 300;

enum class RunningStep { StartAgain, SetInterval };

struct RunningTimerRow {
    const char* name;
    RunningStep step;
    std::uint32_t interval; // the interval it is given, or keeps
    bool begunAfresh;
};

inline constexpr RunningTimerRow RunningTimerRows[] = {
    {"starting a running timer keeps its count", RunningStep::StartAgain, CountInterval, false},
    {"the same interval keeps the count", RunningStep::SetInterval, CountInterval, false},
    {"a longer interval begins the count afresh", RunningStep::SetInterval, 2000, true},
    {"a shorter interval begins the count afresh", RunningStep::SetInterval, 500, true},
};

inline std::string Str(std::int64_t n)
{
    return std::to_string(n);
}

inline void RunningTimer(const RunningTimerRow& row, TimerRig& rig, Notes& notes)
{
    GamePort& port = rig.Port();
    int ticks = 0;
    rig.onTick = [&](TimerId) { ++ticks; };
    port.SetTimerInterval(First, CountInterval);
    port.StartTimer(First);
    if (!notes.Check(rig.RunUntilDueWithin(First, CountLeft), "the count runs down while the timer runs"))
        return;
    notes.Check(ticks == 0, "no tick before the interval is up");
    const std::int64_t leftBefore = rig.RemainingMs(First);

    if (row.step == RunningStep::StartAgain)
        port.StartTimer(First);
    else
        port.SetTimerInterval(First, row.interval);

    const std::int64_t left = rig.RemainingMs(First);
    notes.Check(port.TimerRunning(First), "it still runs");
    notes.Check(rig.Interval(First) == row.interval, "its interval is " + Str(row.interval) + ", not " +
                                                         Str(rig.Interval(First)));
    const std::string leftNote = ": the next tick is " + Str(left) + " ms away, " + Str(leftBefore) + " ms before";
    if (rig.ExactTimes())
        notes.Check(left == (row.begunAfresh ? std::int64_t{row.interval} : leftBefore),
                    (row.begunAfresh ? "the count begins afresh" : "the count goes on") + leftNote);
    else
        notes.Check((left > CountLeft) == row.begunAfresh,
                    (row.begunAfresh ? "the count begins afresh" : "the count goes on") + leftNote);
    // Where times are exact, the ticks after it come an interval apart.
    if (rig.ExactTimes() && notes.Check(rig.RunUntil([&] { return ticks == 1; }), "it ticks"))
        notes.Check(rig.RemainingMs(First) == row.interval,
                    "after a tick the next is one interval away, not " + Str(rig.RemainingMs(First)) + " ms");
    port.StopTimer(First);
}

inline void StoppedTimer(TimerRig& rig, Notes& notes)
{
    GamePort& port = rig.Port();
    rig.onTick = [](TimerId) {};
    port.SetTimerInterval(First, CountInterval);
    notes.Check(!port.TimerRunning(First), "a timer never started does not run");
    port.SetTimerInterval(First, 1000);
    notes.Check(!port.TimerRunning(First), "a new interval does not start a stopped timer");
    notes.Check(rig.Interval(First) == 1000, "the stopped timer takes the new interval");
    port.StartTimer(First);
    const std::int64_t left = rig.RemainingMs(First);
    notes.Check(rig.ExactTimes() ? left == 1000 : left > 900,
                "started, it counts one whole new interval: the next tick is " + Str(left) + " ms away");
    port.StopTimer(First);
    notes.Check(!port.TimerRunning(First), "stopped, it does not run");
}

// A timer stopped by its own handler at its third tick; one beside it goes
// on, so its many ticks show that none of the first came after the stop.
inline void TicksRepeatUntilStoppedInTheHandler(TimerRig& rig, Notes& notes)
{
    GamePort& port = rig.Port();
    int firstTicks = 0, secondTicks = 0;
    rig.onTick = [&](TimerId timer) {
        if (timer == Second) {
            ++secondTicks;
        } else if (++firstTicks == 3) {
            port.StopTimer(First);
        }
    };
    port.SetTimerInterval(First, 1);
    port.SetTimerInterval(Second, 1);
    port.StartTimer(First);
    port.StartTimer(Second);
    const bool ran = rig.RunUntil([&] { return secondTicks >= 30; });
    port.StopTimer(Second);
    if (!notes.Check(ran, "a running timer ticks again and again: " + Str(secondTicks) + " ticks"))
        return;
    notes.Check(firstTicks == 3, "no tick after the handler stopped its timer: " + Str(firstTicks) + " ticks");
    notes.Check(!port.TimerRunning(First), "the timer its handler stopped does not run");
}

// Two timers of one interval started one after the other, not in the
// order of their ids: they tick in the order they were started, round after round.
inline void TimersDueTogetherFireInStartOrder(TimerRig& rig, Notes& notes)
{
    GamePort& port = rig.Port();
    std::vector<TimerId> ticks;
    rig.onTick = [&](TimerId timer) { ticks.push_back(timer); };
    port.SetTimerInterval(First, 20);
    port.SetTimerInterval(Second, 20);
    port.StartTimer(Second);
    port.StartTimer(First);
    const bool ran = rig.RunUntil([&] { return ticks.size() >= 4; });
    port.StopTimer(First);
    port.StopTimer(Second);
    if (!notes.Check(ran, "both timers tick"))
        return;
    const std::vector<TimerId> expected{Second, First, Second, First};
    notes.Check(std::vector<TimerId>(ticks.begin(), ticks.begin() + 4) == expected,
                "the timer started first ticks first, each round");
}

// A confirmation box runs its own loop: ticks go on behind it, before its answer.
inline void TicksGoOnBehindAConfirmation(TimerRig& rig, Notes& notes)
{
    GamePort& port = rig.Port();
    int ticks = 0;
    rig.onTick = [&](TimerId) { ++ticks; };
    port.SetTimerInterval(First, 1);
    port.StartTimer(First);
    const bool ticked = rig.AskUntil([&] { return ticks >= 5; });
    port.StopTimer(First);
    notes.Check(ticked, "the timer ticks while the box waits for its answer: " + Str(ticks) + " ticks");
}

// Every case, in one list; each runs on a fresh rig.
inline std::vector<TimerCase> Cases()
{
    std::vector<TimerCase> cases;
    for (const RunningTimerRow& row : RunningTimerRows)
        cases.push_back({row.name, [&row](TimerRig& rig, Notes& notes) { RunningTimer(row, rig, notes); }});
    cases.push_back({"a new interval does not start a stopped timer", StoppedTimer});
    cases.push_back({"ticks repeat until the handler stops its timer", TicksRepeatUntilStoppedInTheHandler});
    cases.push_back({"ticks go on behind a confirmation", TicksGoOnBehindAConfirmation});
    cases.push_back({"timers due together fire in start order", TimersDueTogetherFireInStartOrder});
    return cases;
}

} // namespace timercontract
