#include "match_joiner.h"

#include <QTcpSocket>

#include <algorithm>

MatchJoiner::MatchJoiner(LinkTimings timings, QObject* parent) : QObject(parent), timings_(timings)
{
    connectTimer_.setSingleShot(true);
    connect(&connectTimer_, &QTimer::timeout, this, [this] { Fail(HandshakeFailure::ConnectFailed); });
    retryTimer_.setSingleShot(true);
    connect(&retryTimer_, &QTimer::timeout, this, &MatchJoiner::TryRejoining);
}

void MatchJoiner::Join(const QString& host, quint16 port)
{
    if (socket_ || done_)
        return;
    host_ = host;
    port_ = port;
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

void MatchJoiner::KeepRejoining(const ResumeToken& token, std::function<quint64()> received)
{
    if (!done_ || !link_ || rejoining_)
        return;
    rejoining_ = true;
    token_ = token;
    received_ = std::move(received);
    retryDelayMs_ = FirstRetryMs;
    TryRejoining();
}

void MatchJoiner::StopRejoining()
{
    rejoining_ = false;
    retryTimer_.stop();
    if (retryLink_) {
        retryLink_->disconnect(this);
        retryLink_->Close();
        retryLink_->deleteLater();
    } else if (retrySocket_) {
        retrySocket_->disconnect(this);
        retrySocket_->abort();
        retrySocket_->deleteLater();
    }
    retryLink_ = nullptr;
    retrySocket_ = nullptr;
}

// One try: a connection, then the returning greeting. A host that is not
// there, or does not answer within the handshake time, is tried again later.
void MatchJoiner::TryRejoining()
{
    if (!rejoining_ || retrySocket_)
        return;
    auto* socket = new QTcpSocket(this);
    retrySocket_ = socket;
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        socket->disconnect(this);
        auto* link = new TcpLink(socket, TcpLink::Side::Joiner, timings_, this, TcpLink::Return{token_, received_()});
        retryLink_ = link;
        connect(link, &TcpLink::HandshakeDone, this, [this, link] {
            retryLink_ = nullptr;
            retrySocket_ = nullptr;
            rejoining_ = false;
            emit Rejoined(link, link->TheirReceived());
        });
        connect(link, &TcpLink::HandshakeFailed, this, [this, link] {
            link->deleteLater();
            retryLink_ = nullptr;
            retrySocket_ = nullptr;
            RejoinFailed();
        });
    });
    const auto giveUpThisTry = [this, socket] {
        if (socket != retrySocket_ || retryLink_)
            return;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        retrySocket_ = nullptr;
        RejoinFailed();
    };
    connect(socket, &QTcpSocket::errorOccurred, this, giveUpThisTry);
    QTimer::singleShot(timings_.handshakeMs, socket, giveUpThisTry);
    socket->connectToHost(host_, port_);
}

void MatchJoiner::RejoinFailed()
{
    if (!rejoining_)
        return;
    retryTimer_.start(retryDelayMs_);
    retryDelayMs_ = std::min(retryDelayMs_ * 2, LongestRetryMs);
}
