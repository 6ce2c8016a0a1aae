#include "fake_port.h"

#include <algorithm>
#include <cstdint>

void FakePort::WatchView(const CellGrid& view)
{
    view_ = &view;
    painted_ = view;
    repaintPending_ = false;
}

void FakePort::ReturnToEventLoop(const std::string& where)
{
    if (!view_)
        return;
    if (repaintPending_) {
        painted_ = *view_;
        repaintPending_ = false;
        return;
    }
    if (*view_ == painted_)
        return;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if ((*view_)[x][y] != painted_[x][y]) {
                staleViews.push_back(where + " at " + std::to_string(now) + " ms: cell (" + std::to_string(x) + ", " +
                                     std::to_string(y) + ") shows " + std::to_string(painted_[x][y]) + ", holds " +
                                     std::to_string((*view_)[x][y]));
                painted_ = *view_; // one note per stale moment, not one for every look after it
                return;
            }
}

bool FakePort::Confirm(const std::string& question)
{
    // The box's own loop paints whatever was asked before it opened.
    ReturnToEventLoop("when the box \"" + question + "\" opened");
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
    ReturnToEventLoop();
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
        ReturnToEventLoop("after a tick of timer " + std::to_string(nextIndex));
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
