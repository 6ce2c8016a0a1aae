// The thread the Avahi client runs in. libavahi-client waits for the daemon's
// answer to every call it makes, up to 25 s where a daemon hangs, so no call
// of it is made on the window's thread: one object lives here, made in the
// window's thread, moved here, started and destroyed here, and it talks to
// the window only by queued signals.
#pragma once

#include <QObject>
#include <QThread>

class DiscoveryThread {
public:
    // Takes `worker`, which has no parent; moves it to the new thread and
    // calls its slot `start` there. Connect to its signals before.
    DiscoveryThread(QObject* worker, const char* start);
    // The worker is destroyed in its thread. Waits at most StopWaitMs: a
    // thread held in a call to a hung daemon is left to end by itself.
    ~DiscoveryThread();
    DiscoveryThread(const DiscoveryThread&) = delete;
    DiscoveryThread& operator=(const DiscoveryThread&) = delete;

    static constexpr int StopWaitMs = 300;

private:
    QThread* thread_;
};
