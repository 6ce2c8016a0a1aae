/*
 * A timer is a handle of clock reference and id; its state lives in the clock's map, where its
 * methods look it up. Advance steps now_ from one due entry to the next and calls the handlers,
 * and AdvanceUntil repeats it one due time at a time. Destroying a timer erases its entry through
 * the clock, so the clock must outlive its timers.
 */
#include "virtual_clock.h"

#include <algorithm>

VirtualTimer::~VirtualTimer()
{
    clock_.entries_.erase(id_);
}

void VirtualTimer::Start()
{
    VirtualClock::Entry& entry = clock_.entries_.at(id_);
    if (entry.running)
        return;
    entry.running = true;
    entry.due = clock_.now_ + entry.interval;
    entry.order = ++clock_.starts_;
}

void VirtualTimer::Stop()
{
    clock_.entries_.at(id_).running = false;
}

bool VirtualTimer::Running() const
{
    return clock_.entries_.at(id_).running;
}

std::uint32_t VirtualTimer::Interval() const
{
    return clock_.entries_.at(id_).interval;
}

void VirtualTimer::SetInterval(std::uint32_t ms)
{
    VirtualClock::Entry& entry = clock_.entries_.at(id_);
    if (entry.interval == ms)
        return;
    entry.interval = ms;
    // The new interval counts in full from now: started at 0 with 100 and set to 50 at time 30, it
    // falls due at 80.
    if (entry.running)
        entry.due = clock_.now_ + ms;
}

std::uint64_t VirtualTimer::DueAt() const
{
    return clock_.entries_.at(id_).due;
}

std::unique_ptr<VirtualTimer> VirtualClock::NewVirtualTimer(std::function<void()> onTick)
{
    const std::uint64_t id = nextId_++;
    entries_[id].onTick = std::move(onTick);
    return std::unique_ptr<VirtualTimer>(new VirtualTimer(*this, id));
}

void VirtualClock::Advance(std::uint64_t ms)
{
    const std::uint64_t target = now_ + ms;
    for (;;) {
        // Searched afresh each round, since a handler may have added, erased or rescheduled
        // entries.
        auto next = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            const Entry& entry = it->second;
            if (entry.running && entry.due <= target &&
                (next == entries_.end() || entry.due < next->second.due ||
                 (entry.due == next->second.due && entry.order < next->second.order)))
                next = it;
        }
        if (next == entries_.end())
            break;
        now_ = std::max(now_, next->second.due);
        next->second.due = now_ + next->second.interval; // repeating until its handler stops it
        // A copy: the handler may destroy its own timer.
        const std::function<void()> onTick = next->second.onTick;
        if (onTick)
            onTick();
    }
    // A handler's own Advance may have gone past target: from 0, Advance(100) whose handler at 60
    // advances 90 more stays at 150.
    now_ = std::max(now_, target);
}

bool VirtualClock::AdvanceUntil(const std::function<bool()>& condition, std::uint64_t limitMs)
{
    const std::uint64_t end = now_ + limitMs;
    while (!condition()) {
        const std::optional<std::uint64_t> next = NextDue();
        // On failure the time stays at the last moment reached, not at end.
        if (!next || *next > end)
            return false;
        Advance(*next > now_ ? *next - now_ : 0);
    }
    return true;
}

std::optional<std::uint64_t> VirtualClock::NextDue() const
{
    std::optional<std::uint64_t> next;
    for (const auto& [id, entry] : entries_)
        if (entry.running && (!next || entry.due < *next))
            next = entry.due;
    return next;
}
