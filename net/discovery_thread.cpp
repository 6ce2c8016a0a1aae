#include "discovery_thread.h"

DiscoveryThread::DiscoveryThread(QObject* worker, const char* start) : thread_(new QThread)
{
    thread_->setObjectName(QStringLiteral("zalpograd-discovery"));
    worker->moveToThread(thread_);
    // Deleted as the thread's loop ends, in the thread, with what it made there.
    QObject::connect(thread_, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(thread_, &QThread::started, worker, [worker, start] {
        QMetaObject::invokeMethod(worker, start, Qt::DirectConnection);
    });
    thread_->start();
}

DiscoveryThread::~DiscoveryThread()
{
    thread_->quit();
    if (thread_->wait(StopWaitMs)) {
        delete thread_;
        return;
    }
    // Still in a call the daemon does not answer: it ends once the call times
    // out, and the thread's object goes then, if the program still runs.
    QObject::connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
}
