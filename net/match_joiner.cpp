#include "match_joiner.h"

#include <QTcpSocket>

#include <algorithm>

MatchJoiner::MatchJoiner(TimerSource& timers, LinkTimings timings, QObject* parent)
    : QObject(parent), timers_(timers), timings_(timings),
      connectTimer_(timers.NewTimer([this] { Fail(HandshakeFailure::ConnectFailed); })),
      tryTimer_(timers.NewTimer([this] { GiveUpThisTry(); })), retryTimer_(timers.NewTimer([this] {
          retryTimer_->Stop();
          TryRejoining();
      }))
{
    connectTimer_->SetInterval(std::uint32_t(timings.connectMs));
    tryTimer_->SetInterval(std::uint32_t(timings.handshakeMs));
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
    connectTimer_->Start();
    // A name is looked up without blocking, and each of its addresses tried in turn.
    socket_->connectToHost(host, port);
}

void MatchJoiner::Connected()
{
    if (done_ || link_)
        return;
    connectTimer_->Stop();
    socket_->disconnect(this);
    link_ = new TcpLink(socket_, TcpLink::Side::Joiner, timings_, timers_, this);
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
    connectTimer_->Stop();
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
    if (rejoinedAt_ && timers_.NowMs() - *rejoinedAt_ < std::uint64_t(timings_.handshakeMs)) {
        RejoinFailed();
        return;
    }
    retryDelayMs_ = FirstRetryMs;
    TryRejoining();
}

// One try: a connection, then the returning greeting. A host that is not
// there, or does not answer within the handshake time, is tried again later.
// A try begins only when none is under way and no wait is running.
void MatchJoiner::TryRejoining()
{
    if (!rejoining_ || retrySocket_ || retryTimer_->Running())
        return;
    auto* socket = new QTcpSocket(this);
    retrySocket_ = socket;
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        socket->disconnect(this);
        auto* link = new TcpLink(socket, TcpLink::Side::Joiner, timings_, timers_, this,
                                 TcpLink::Return{token_, received_()});
        retryLink_ = link;
        connect(link, &TcpLink::HandshakeDone, this, [this, link] {
            tryTimer_->Stop();
            retryLink_ = nullptr;
            retrySocket_ = nullptr;
            rejoining_ = false;
            rejoinedAt_ = timers_.NowMs();
            emit Rejoined(link, link->TheirReceived());
        });
        connect(link, &TcpLink::HandshakeFailed, this, [this, link] {
            tryTimer_->Stop();
            link->deleteLater();
            retryLink_ = nullptr;
            retrySocket_ = nullptr;
            RejoinFailed();
        });
    });
    connect(socket, &QTcpSocket::errorOccurred, this, &MatchJoiner::GiveUpThisTry);
    tryTimer_->Stop();
    tryTimer_->Start();
    socket->connectToHost(host_, port_);
}

// The connection of this try never came, or failed; once it is up, its
// link's own handshake limit takes over.
void MatchJoiner::GiveUpThisTry()
{
    tryTimer_->Stop();
    QTcpSocket* socket = retrySocket_;
    if (!socket || retryLink_)
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    retrySocket_ = nullptr;
    RejoinFailed();
}

// The one place a failed try is followed: by the wait, counted from now.
void MatchJoiner::RejoinFailed()
{
    if (!rejoining_ || retrySocket_ || retryTimer_->Running())
        return;
    retryTimer_->SetInterval(std::uint32_t(retryDelayMs_));
    retryTimer_->Start();
    retryDelayMs_ = std::min(retryDelayMs_ * 2, LongestRetryMs);
}
