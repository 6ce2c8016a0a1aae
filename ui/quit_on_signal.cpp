#include "quit_on_signal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/eventfd.h>

namespace {

// The counter the handler wakes the event loop through: adding to it is a
// single write(2), all that a signal handler may safely do here.
int wakeUp = -1;

void Caught(int)
{
    const int saved = errno;
    eventfd_write(wakeUp, 1);
    errno = saved;
}

} // namespace

void QuitOnSignals()
{
    wakeUp = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeUp < 0)
        return;
    auto* notifier = new QSocketNotifier(wakeUp, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        eventfd_t count = 0;
        eventfd_read(wakeUp, &count);
        // Not quit(), which asks each window to close: a window in the
        // middle of a match would ask the player first.
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = Caught;
    sigemptyset(&action.sa_mask);
    // Once: a program that does not end soon after is ended by the next one.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
