#include "router_port.h"

#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include "gateway_worker.h"

namespace {

// The threads of RouterPorts gone, still deleting their mappings.
QList<QPointer<QThread>>& Removals()
{
    static QList<QPointer<QThread>> threads;
    return threads;
}

} // namespace

RouterPort::RouterPort(std::uint16_t port, QObject* parent)
    : QObject(parent), stop_(std::make_shared<std::atomic<bool>>(false))
{
    qRegisterMetaType<RouterReport>();
    report_.port = port;
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("router port"));
    worker_ = new GatewayWorker(port, stop_);
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &GatewayWorker::Reported, this, &RouterPort::Take, Qt::QueuedConnection);
    thread_->start();
    QMetaObject::invokeMethod(worker_, &GatewayWorker::Open, Qt::QueuedConnection);
    timeLimit_ = new QTimer(this);
    timeLimit_->setSingleShot(true);
    connect(timeLimit_, &QTimer::timeout, this, &RouterPort::GiveUp);
    timeLimit_->start(TimeLimitMs);
}

RouterPort::~RouterPort()
{
    // The worker ends what it is asking after its current call, deletes the
    // mapping if it made one, and ends its thread; the thread goes once it
    // has, here or in AwaitRemovals.
    stop_->store(true);
    QMetaObject::invokeMethod(worker_, &GatewayWorker::Close, Qt::QueuedConnection);
    connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
    Removals().removeAll(nullptr);
    Removals().append(thread_);
}

void RouterPort::Take(const RouterReport& report)
{
    if (stop_->load())
        return;
    timeLimit_->stop();
    report_ = report;
    emit Changed();
}

// A gateway that has not answered by now is treated as none; should it
// answer later, the worker takes back whatever it made.
void RouterPort::GiveUp()
{
    if (report_.outcome != RouterOutcome::Asking)
        return;
    stop_->store(true);
    report_.outcome = RouterOutcome::NoGateway;
    emit Changed();
}

void RouterPort::AwaitRemovals(int ms)
{
    const QDeadlineTimer deadline(ms);
    for (const QPointer<QThread>& thread : std::as_const(Removals())) {
        if (!thread)
            continue;
        if (thread->wait(deadline))
            delete thread.data();
        // Else the thread is left to the process's end, blocked in a call to
        // a router too slow to wait for: deleting a running QThread aborts.
    }
    Removals().clear();
}
