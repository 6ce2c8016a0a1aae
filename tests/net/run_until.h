// The event loop for tests on real sockets whose links keep time on a
// virtual clock: everything the sockets bring is taken at once, and only
// once nothing is left to take does virtual time move on, to the next timer
// due. All ends of a test live in one process, so whatever one end wrote is
// there for the other at the next look: a peer's answer always comes before
// a limit it would have met in time, and a silence of nine seconds or a wait
// of two minutes passes in milliseconds. Real time bounds a call only
// against a failure that would otherwise hang it.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <cstdint>
#include <functional>

#include "virtual_clock.h"

// A run that never gets there ends after this much real time all the same.
inline constexpr int RealTimeGuardMs = 20'000;
// How long nothing must happen before time moves on.
inline constexpr int QuietMs = 5;

// Whether any event came within `ms`.
inline bool WaitForMoreEvents(QEventLoop& loop, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        if (loop.processEvents(QEventLoop::AllEvents))
            return true;
        QThread::usleep(200);
    }
    return false;
}

// Runs until `done` or `virtualMs` have passed on `clock`; whether it was
// done. Once no timer is due within the time left, what can still come is
// real work (a name looked up in another thread): it is waited for, at most
// `patienceMs` of real time.
inline bool RunUntil(const std::function<bool()>& done, VirtualClock& clock, std::uint64_t virtualMs,
                     int patienceMs = 1000)
{
    const std::uint64_t end = clock.NowMs() + virtualMs;
    QElapsedTimer real;
    real.start();
    QEventLoop loop;
    while (!done()) {
        if (real.elapsed() > RealTimeGuardMs)
            return false;
        if (loop.processEvents(QEventLoop::AllEvents))
            continue;
        // A moment for what the kernel still passes between the ends, and
        // for what another thread of Qt's hands back (a name looked up).
        if (WaitForMoreEvents(loop, QuietMs))
            continue;
        const std::optional<std::uint64_t> next = clock.NextDue();
        if (!next || *next > end) {
            if (WaitForMoreEvents(loop, patienceMs))
                continue;
            clock.Advance(end - clock.NowMs());
            loop.processEvents(QEventLoop::AllEvents);
            return done();
        }
        clock.Advance(*next > clock.NowMs() ? *next - clock.NowMs() : 0);
    }
    return true;
}

inline void RunFor(VirtualClock& clock, std::uint64_t virtualMs)
{
    RunUntil([] { return false; }, clock, virtualMs, 0);
}

// For what needs no timer of ours, as a socket's connection on loopback:
// runs until `done`, at most `ms` of real time.
inline bool RunUntilReal(const std::function<bool()>& done, int ms = 1000)
{
    QElapsedTimer real;
    real.start();
    QEventLoop loop;
    while (!done() && real.elapsed() < ms)
        if (!loop.processEvents(QEventLoop::AllEvents))
            QThread::usleep(200);
    return done();
}
