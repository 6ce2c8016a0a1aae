// The host's port on the home router, asked for in the background while the
// host waits: the window never waits for the router, hears of it by a signal,
// and shows "Asking" until then. The mapping lives as long as this object;
// its deletion finishes on the worker's thread, which the ending program
// waits for, a bounded time (AwaitRemovals).
#pragma once

#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>

#include "router_outcome.h"

class GatewayWorker;
class QThread;
class QTimer;

class RouterPort final : public QObject {
    Q_OBJECT
public:
    // Starts asking for `port` at once.
    explicit RouterPort(std::uint16_t port, QObject* parent = nullptr);
    ~RouterPort() override;

    // How long a gateway may take from the search to the mapping before the
    // host is told that none answered; the library's own timeouts bound
    // each call within it.
    static constexpr int TimeLimitMs = 8000;

    const RouterReport& Report() const { return report_; }

    // The program is ending: waits at most `ms` for the mappings still being
    // deleted. A router that answers slower than that keeps its mapping
    // until the lease runs out.
    static void AwaitRemovals(int ms);

signals:
    void Changed();

private:
    void Take(const RouterReport& report);
    void GiveUp();

    RouterReport report_;
    std::shared_ptr<std::atomic<bool>> stop_;
    QThread* thread_ = nullptr;
    GatewayWorker* worker_ = nullptr; // on thread_, reached by queued calls only
    QTimer* timeLimit_ = nullptr;
};
