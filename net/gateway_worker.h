// The conversation with the home router's UPnP gateway (miniupnpc): find it,
// map the host's TCP port to this computer with a lease, read its public
// address, renew the lease while hosting, and delete the mapping at the end.
// Every call blocks, so it lives on a thread of its own (RouterPort).
#pragma once

#include <QObject>

#include <atomic>
#include <memory>

#include "router_outcome.h"

class QTimer;
struct GatewayLink;

class GatewayWorker final : public QObject {
    Q_OBJECT
public:
    // `stop` is set by the owner's thread to end the asking early: the worker
    // looks at it between its calls, and a mapping made after it was set is
    // deleted at once.
    GatewayWorker(std::uint16_t port, std::shared_ptr<std::atomic<bool>> stop);
    ~GatewayWorker() override;

    // Seconds the router keeps the mapping unless renewed; renewed at half.
    static constexpr int LeaseSeconds = 1200;
    // How long the search for a gateway waits for answers.
    static constexpr int DiscoverMs = 2000;

    // Slots, run on the worker's thread by queued calls.
    void Open();
    // Deletes the mapping if one of ours stands, then ends the thread.
    void Close();

signals:
    void Reported(const RouterReport& report);

private:
    bool Stopped() const { return stop_->load(); }
    GatewayFindings Ask();
    MappingResult Map(int& errorCode);
    int AddMapping(const char* lease);
    void Renew();
    void Unmap();

    std::uint16_t port_;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::unique_ptr<GatewayLink> gateway_;
    bool mapped_ = false;
    bool permanent_ = false;
    QTimer* renewal_ = nullptr;
};
