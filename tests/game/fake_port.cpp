#include "fake_port.h"

#include <algorithm>
#include <cstdint>

#include "match.h"

TFakePort::TFakePort()
{
    for (TTimerId timer : {TTimerId::Timer1, TTimerId::Timer2, TTimerId::Timer3})
        At(timer).Interval = MessageDelayMs;
    At(TTimerId::Timer4).Interval = ComputerDelayAtStartMs;
    SetGamePort(this);
}

TFakePort::~TFakePort()
{
    SetGamePort(nullptr);
}

bool TFakePort::Confirm(const std::string& question)
{
    Questions.push_back(question);
    return Answer ? Answer(question) : false;
}

void TFakePort::StartTimer(TTimerId timer)
{
    TTimer& t = At(timer);
    if (t.Running)
        return;
    t.Running = true;
    t.Due = Now + t.Interval;
    t.Order = ++Starts_;
}

void TFakePort::StopTimer(TTimerId timer)
{
    At(timer).Running = false;
}

bool TFakePort::TimerRunning(TTimerId timer) const
{
    return At(timer).Running;
}

std::uint32_t TFakePort::TimerInterval(TTimerId timer) const
{
    return At(timer).Interval;
}

void TFakePort::SetTimerInterval(TTimerId timer, std::uint32_t ms)
{
    TTimer& t = At(timer);
    if (t.Interval == ms)
        return;
    t.Interval = ms;
    if (t.Running)
        t.Due = Now + ms;
}

void TFakePort::Advance(std::uint64_t ms)
{
    const std::uint64_t target = Now + ms;
    for (;;) {
        TTimer* next = nullptr;
        int nextIndex = 0;
        for (int i = 0; i < 4; ++i) {
            TTimer& t = Timers_[i];
            if (t.Running && t.Due <= target && (!next || t.Due < next->Due || (t.Due == next->Due && t.Order < next->Order))) {
                next = &t;
                nextIndex = i;
            }
        }
        if (!next)
            break;
        Now = std::max(Now, next->Due);
        next->Due = Now + next->Interval; // repeating until its handler stops it
        const auto id = static_cast<TTimerId>(nextIndex);
        Ticks.emplace_back(id, Now);
        Dispatch ? Dispatch(id) : TimerFired(id);
    }
    Now = std::max(Now, target);
}

bool TFakePort::AdvanceUntil(const std::function<bool()>& condition, std::uint64_t limitMs)
{
    const std::uint64_t end = Now + limitMs;
    while (!condition()) {
        std::uint64_t next = UINT64_MAX;
        for (const TTimer& t : Timers_)
            if (t.Running)
                next = std::min(next, t.Due);
        if (next > end)
            return false;
        Advance(next - Now);
    }
    return true;
}

bool TFakePort::AnyTimerRunning() const
{
    return std::any_of(Timers_.begin(), Timers_.end(), [](const TTimer& t) { return t.Running; });
}

std::uint64_t TFakePort::DueAt(TTimerId timer) const
{
    return At(timer).Due;
}
