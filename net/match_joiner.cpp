#include "match_joiner.h"

#include <QTcpSocket>

MatchJoiner::MatchJoiner(LinkTimings timings, QObject* parent) : QObject(parent), timings_(timings)
{
    connectTimer_.setSingleShot(true);
    connect(&connectTimer_, &QTimer::timeout, this, [this] { Fail(HandshakeFailure::ConnectFailed); });
}

void MatchJoiner::Join(const QString& host, quint16 port)
{
    if (socket_ || done_)
        return;
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, &MatchJoiner::Connected);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this] {
        if (!link_)
            Fail(HandshakeFailure::ConnectFailed);
    });
    connectTimer_.start(timings_.connectMs);
    // A name is looked up without blocking, and each of its addresses tried in turn.
    socket_->connectToHost(host, port);
}

void MatchJoiner::Connected()
{
    if (done_ || link_)
        return;
    connectTimer_.stop();
    socket_->disconnect(this);
    link_ = new TcpLink(socket_, TcpLink::Side::Joiner, timings_, this);
    connect(link_, &TcpLink::HandshakeDone, this, [this] {
        done_ = true;
        emit Joined(link_);
    });
    connect(link_, &TcpLink::HandshakeFailed, this, [this](HandshakeFailure why, quint64 version) { Fail(why, version); });
}

void MatchJoiner::Fail(HandshakeFailure why, quint64 version)
{
    if (done_)
        return;
    done_ = true;
    connectTimer_.stop();
    if (!link_ && socket_)
        socket_->abort();
    emit Failed(why, version);
}
