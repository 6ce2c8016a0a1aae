#include "fake_port.h"

#include <algorithm>
#include <cstdint>

bool FakePort::Confirm(const std::string& question)
{
    if (afterEvent)
        afterEvent();
    questions.push_back(question);
    return answer ? answer(question) : false;
}

void FakePort::StartTimer(TimerId timer)
{
    VirtualTimer& t = At(timer);
    if (t.running)
        return;
    t.running = true;
    t.due = now + t.interval;
    t.order = ++starts_;
}

void FakePort::StopTimer(TimerId timer)
{
    At(timer).running = false;
}

bool FakePort::TimerRunning(TimerId timer) const
{
    return At(timer).running;
}

std::uint32_t FakePort::TimerInterval(TimerId timer) const
{
    return At(timer).interval;
}

void FakePort::SetTimerInterval(TimerId timer, std::uint32_t ms)
{
    VirtualTimer& t = At(timer);
    if (t.interval == ms)
        return;
    t.interval = ms;
    if (t.running)
        t.due = now + ms;
}

void FakePort::Advance(std::uint64_t ms)
{
    const std::uint64_t target = now + ms;
    for (;;) {
        VirtualTimer* next = nullptr;
        int nextIndex = 0;
        for (int i = 0; i < 4; ++i) {
            VirtualTimer& t = timers_[i];
            if (t.running && t.due <= target && (!next || t.due < next->due || (t.due == next->due && t.order < next->order))) {
                next = &t;
                nextIndex = i;
            }
        }
        if (!next)
            break;
        now = std::max(now, next->due);
        next->due = now + next->interval; // repeating until its handler stops it
        const auto id = static_cast<TimerId>(nextIndex);
        ticks.emplace_back(id, now);
        if (dispatch)
            dispatch(id);
        if (afterEvent)
            afterEvent();
    }
    now = std::max(now, target);
}

bool FakePort::AdvanceUntil(const std::function<bool()>& condition, std::uint64_t limitMs)
{
    const std::uint64_t end = now + limitMs;
    while (!condition()) {
        std::uint64_t next = UINT64_MAX;
        for (const VirtualTimer& t : timers_)
            if (t.running)
                next = std::min(next, t.due);
        if (next > end)
            return false;
        Advance(next - now);
    }
    return true;
}

bool FakePort::AnyTimerRunning() const
{
    return std::any_of(timers_.begin(), timers_.end(), [](const VirtualTimer& t) { return t.running; });
}

std::uint64_t FakePort::DueAt(TimerId timer) const
{
    return At(timer).due;
}
