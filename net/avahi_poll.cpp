#include "avahi_poll.h"

#include <QSocketNotifier>
#include <QTimer>

#include <avahi-common/timeval.h>

#include <algorithm>
#include <memory>

// Avahi declares these and leaves them to the poll's implementation.
struct AvahiWatch {
    int fd = -1;
    AvahiWatchEvent wanted{};
    AvahiWatchEvent happened{};
    AvahiWatchCallback callback = nullptr;
    void* userdata = nullptr;
    std::unique_ptr<QSocketNotifier> reading;
    std::unique_ptr<QSocketNotifier> writing;
};

struct AvahiTimeout {
    QTimer* timer = nullptr;
    AvahiTimeoutCallback callback = nullptr;
    void* userdata = nullptr;
};

namespace {

// A callback may free its own watch or timeout: what Qt holds of them (the
// notifier or the timer that is signalling) is then deleted once the signal
// is over, and nothing of them is touched after a callback returns. Outside
// a callback they go at once, as the thread they belong to may be ending.
thread_local int callbacksRunning = 0;

void Dispose(QObject* object)
{
    if (callbacksRunning > 0)
        object->deleteLater();
    else
        delete object;
}

void Fire(AvahiWatch* watch, AvahiWatchEvent event)
{
    watch->happened = event;
    ++callbacksRunning;
    watch->callback(watch, watch->fd, event, watch->userdata);
    --callbacksRunning;
}

void Release(std::unique_ptr<QSocketNotifier>& notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    Dispose(notifier.release());
}

void Apply(AvahiWatch* watch)
{
    const auto want = [watch](QSocketNotifier::Type type, std::unique_ptr<QSocketNotifier>& notifier, bool wanted,
                              AvahiWatchEvent event) {
        if (!wanted) {
            Release(notifier);
            return;
        }
        if (notifier)
            return;
        notifier = std::make_unique<QSocketNotifier>(watch->fd, type);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                         [watch, event] { Fire(watch, event); });
    };
    // The readable notifier also fires on an error or a hang-up, which is
    // how Qt's dispatcher reports them.
    want(QSocketNotifier::Read, watch->reading, watch->wanted & (AVAHI_WATCH_IN | AVAHI_WATCH_ERR | AVAHI_WATCH_HUP),
         AVAHI_WATCH_IN);
    want(QSocketNotifier::Write, watch->writing, watch->wanted & AVAHI_WATCH_OUT, AVAHI_WATCH_OUT);
}

AvahiWatch* WatchNew(const AvahiPoll*, int fd, AvahiWatchEvent event, AvahiWatchCallback callback, void* userdata)
{
    auto* watch = new AvahiWatch;
    watch->fd = fd;
    watch->wanted = event;
    watch->callback = callback;
    watch->userdata = userdata;
    Apply(watch);
    return watch;
}

void WatchUpdate(AvahiWatch* watch, AvahiWatchEvent event)
{
    watch->wanted = event;
    Apply(watch);
}

AvahiWatchEvent WatchGetEvents(AvahiWatch* watch)
{
    return watch->happened;
}

void WatchFree(AvahiWatch* watch)
{
    Release(watch->reading);
    Release(watch->writing);
    delete watch;
}

void Schedule(AvahiTimeout* timeout, const timeval* when)
{
    if (!when) {
        timeout->timer->stop();
        return;
    }
    // avahi_age is how long ago `when` was, in microseconds: negative ahead of it.
    const AvahiUsec ahead = -avahi_age(when);
    timeout->timer->start(int(std::clamp<AvahiUsec>((ahead + 999) / 1000, 0, 24 * 3600 * 1000)));
}

AvahiTimeout* TimeoutNew(const AvahiPoll*, const timeval* when, AvahiTimeoutCallback callback, void* userdata)
{
    auto* timeout = new AvahiTimeout;
    timeout->timer = new QTimer;
    timeout->timer->setSingleShot(true);
    timeout->timer->setTimerType(Qt::PreciseTimer);
    timeout->callback = callback;
    timeout->userdata = userdata;
    QObject::connect(timeout->timer, &QTimer::timeout, timeout->timer, [timeout] {
        ++callbacksRunning;
        timeout->callback(timeout, timeout->userdata);
        --callbacksRunning;
    });
    Schedule(timeout, when);
    return timeout;
}

void TimeoutUpdate(AvahiTimeout* timeout, const timeval* when)
{
    Schedule(timeout, when);
}

void TimeoutFree(AvahiTimeout* timeout)
{
    timeout->timer->stop();
    Dispose(timeout->timer);
    delete timeout;
}

} // namespace

AvahiQtPoll::AvahiQtPoll()
{
    api_.userdata = this;
    api_.watch_new = WatchNew;
    api_.watch_update = WatchUpdate;
    api_.watch_get_events = WatchGetEvents;
    api_.watch_free = WatchFree;
    api_.timeout_new = TimeoutNew;
    api_.timeout_update = TimeoutUpdate;
    api_.timeout_free = TimeoutFree;
}
