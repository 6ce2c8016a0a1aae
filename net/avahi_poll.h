// Avahi's poll interface on Qt's event loop: Avahi's watches are socket
// notifiers and its timeouts single-shot timers, of the thread that makes the
// poll, where every callback then runs. Avahi ships such an adapter for Qt 5
// only.
#pragma once

#include <avahi-common/watch.h>

class AvahiQtPoll {
public:
    AvahiQtPoll();
    AvahiQtPoll(const AvahiQtPoll&) = delete;
    AvahiQtPoll& operator=(const AvahiQtPoll&) = delete;

    // For avahi_client_new; every client made with it must be freed before
    // this goes.
    const AvahiPoll* Api() const { return &api_; }

private:
    AvahiPoll api_{};
};
