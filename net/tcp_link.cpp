#include "tcp_link.h"

#include <QEventLoop>
#include <QTimer>
#include <QTcpSocket>

#include "wire.h"

namespace {

// How long a closing link waits for what it sent to leave before it cuts the
// connection: a peer that reads nothing must not keep a socket open.
constexpr int CloseGraceMs = 5000;

// Sockets of closed links whose last bytes are still leaving. One process,
// one count: the program's end waits for them, whichever link they were.
int closingSockets = 0;

} // namespace

void FlushClosedLinks(int ms)
{
    if (closingSockets == 0)
        return;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
        if (closingSockets == 0)
            loop.quit();
    });
    deadline.start(ms);
    poll.start(10);
    loop.exec();
}

TcpLink::TcpLink(QTcpSocket* socket, Side side, LinkTimings timings, TimerSource& timers, QObject* parent,
                 std::optional<Return> comingBack)
    : QObject(parent), socket_(socket), side_(side), timings_(timings), comingBack_(comingBack),
      chunk_(FrameHeaderSize + MaxFrameSize, Qt::Uninitialized),
      handshakeTimer_(timers.NewTimer([this] { FailHandshake(HandshakeFailure::NoAnswer); })),
      keepaliveTimer_(timers.NewTimer([this] { SendFrame(EncodeMessage(KeepaliveMessage{})); })),
      silenceTimer_(timers.NewTimer([this] { End(LinkEnd::Silent); }))
{
    socket->setParent(this);
    // Qt reads no more from the system than this while we have not taken it.
    socket->setReadBufferSize(FrameHeaderSize + MaxFrameSize);
    connect(socket, &QTcpSocket::readyRead, this, &TcpLink::ReadAvailable);
    connect(socket, &QTcpSocket::disconnected, this, &TcpLink::SocketEnded);
    connect(socket, &QTcpSocket::errorOccurred, this, &TcpLink::SocketEnded);

    handshakeTimer_->SetInterval(std::uint32_t(timings.handshakeMs));
    keepaliveTimer_->SetInterval(std::uint32_t(timings.keepaliveMs));
    silenceTimer_->SetInterval(std::uint32_t(timings.silenceMs));

    handshakeTimer_->Start();
    if (side_ == Side::Joiner)
        SendFrame(comingBack_ ? GreetingPayload({ProtocolVersion, comingBack_->token, comingBack_->received})
                              : GreetingPayload());
    // Bytes may have come before we listened.
    QMetaObject::invokeMethod(this, &TcpLink::ReadAvailable, Qt::QueuedConnection);
}

TcpLink::~TcpLink()
{
    Close();
}

void TcpLink::SetReceiver(LinkReceiver* receiver)
{
    receiver_ = receiver;
    // What waited in the socket for a receiver, it now gets; not from within
    // this call, which a session makes while it is being built.
    if (receiver && state_ == State::Running)
        QMetaObject::invokeMethod(this, &TcpLink::ReadAvailable, Qt::QueuedConnection);
    if (receiver && untoldEnd_)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!receiver_ || !untoldEnd_)
                    return;
                LinkReceiver* told = std::exchange(receiver_, nullptr);
                told->LinkEnded(*std::exchange(untoldEnd_, std::nullopt));
            },
            Qt::QueuedConnection);
}

void TcpLink::Send(const QByteArray& payload)
{
    if (state_ == State::Running)
        SendFrame(payload);
}

void TcpLink::SendFrame(const QByteArray& payload)
{
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState)
        socket_->write(FrameOf(payload));
}

void TcpLink::Close()
{
    if (state_ == State::Closed)
        return;
    state_ = State::Closed;
    receiver_ = nullptr;
    handshakeTimer_->Stop();
    keepaliveTimer_->Stop();
    silenceTimer_->Stop();
    if (!socket_)
        return;
    // The socket goes on alone until what was written has left.
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    socket->disconnect(this);
    socket->setParent(nullptr);
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    ++closingSockets;
    connect(socket, &QObject::destroyed, [] { --closingSockets; });
    QTimer::singleShot(CloseGraceMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->disconnectFromHost();
}

void TcpLink::ReadAvailable()
{
    // A receiver may close the link, or a signal handler start reading anew,
    // from within a frame's handling.
    if (reading_)
        return;
    reading_ = true;
    while (state_ != State::Closed && socket_ && socket_->bytesAvailable() > 0) {
        if (state_ == State::Running && !receiver_)
            break;
        const qsizetype wanted = reader_.Wanted();
        if (wanted == 0)
            break;
        const qint64 got = socket_->read(chunk_.data(), wanted);
        if (got <= 0)
            break;
        reader_.Feed(QByteArrayView(chunk_.constData(), got), [this](const QByteArray& payload) {
            return FrameArrived(payload);
        });
        if (reader_.State() != FrameReader::Status::Ok) {
            if (state_ == State::Greeting)
                FailHandshake(HandshakeFailure::Stranger);
            else
                End(LinkEnd::BadFrame);
        }
    }
    reading_ = false;
}

bool TcpLink::FrameArrived(const QByteArray& payload)
{
    if (state_ == State::Greeting) {
        GreetingArrived(payload);
        // The match's first frames wait in the socket for its receiver.
        return false;
    }
    if (state_ != State::Running || !receiver_)
        return false;
    // Heard from: the silence counts afresh.
    silenceTimer_->Stop();
    silenceTimer_->Start();
    receiver_->MessageReceived(payload);
    return state_ == State::Running && receiver_;
}

void TcpLink::GreetingArrived(const QByteArray& payload)
{
    const Greeting greeting = ReadGreeting(payload);
    switch (greeting.verdict) {
    case GreetingVerdict::Welcome:
        if (side_ == Side::Host)
            WelcomeCaller(greeting.hello);
        else
            WelcomedByHost(greeting.hello);
        return;
    case GreetingVerdict::VersionMismatch:
        // Ours in return, so that the other side can name the mismatch as well.
        if (side_ == Side::Host)
            SendFrame(GreetingPayload());
        FailHandshake(HandshakeFailure::VersionMismatch, greeting.version);
        return;
    case GreetingVerdict::Busy:
        FailHandshake(side_ == Side::Joiner ? HandshakeFailure::Busy : HandshakeFailure::Stranger);
        return;
    case GreetingVerdict::Stranger:
        FailHandshake(HandshakeFailure::Stranger);
        return;
    }
}

// A new joiner gets the match's token with the host's greeting; a returning
// one with the right token gets the count of messages taken, and one with
// any other token nothing at all.
void TcpLink::WelcomeCaller(const HelloMessage& hello)
{
    if (hello.token && hello.received) {
        const std::optional<quint64> ours = resumeCheck_ ? resumeCheck_(*hello.token) : std::nullopt;
        if (!ours) {
            FailHandshake(HandshakeFailure::Stranger);
            return;
        }
        token_ = *hello.token;
        theirReceived_ = *hello.received;
        SendFrame(GreetingPayload({ProtocolVersion, token_, *ours}));
        StartRunning();
        return;
    }
    if (hello.token) {
        FailHandshake(HandshakeFailure::Stranger);
        return;
    }
    if (admit_ && !admit_()) {
        SendFrame(BusyPayload());
        FailHandshake(HandshakeFailure::Busy);
        return;
    }
    token_ = FreshToken();
    SendFrame(GreetingPayload({ProtocolVersion, token_, std::nullopt}));
    StartRunning();
}

void TcpLink::WelcomedByHost(const HelloMessage& hello)
{
    const bool fits = comingBack_ ? hello.token && SameToken(*hello.token, comingBack_->token) && hello.received.has_value()
                                  : hello.token.has_value() && !hello.received;
    if (!fits) {
        FailHandshake(HandshakeFailure::Stranger);
        return;
    }
    token_ = *hello.token;
    if (comingBack_)
        theirReceived_ = *hello.received;
    StartRunning();
}

void TcpLink::StartRunning()
{
    state_ = State::Running;
    handshakeTimer_->Stop();
    keepaliveTimer_->Start();
    silenceTimer_->Start();
    emit HandshakeDone();
}

void TcpLink::SocketEnded()
{
    if (state_ == State::Closed)
        return;
    if (state_ == State::Greeting) {
        ReadAvailable(); // a refusal may be the last thing that came
        if (state_ == State::Greeting)
            FailHandshake(HandshakeFailure::Closed);
        return;
    }
    if (receiver_)
        ReadAvailable();
    if (state_ == State::Running)
        End(reader_.MidFrame() ? LinkEnd::Cut : LinkEnd::Closed);
}

void TcpLink::FailHandshake(HandshakeFailure why, quint64 version)
{
    if (state_ != State::Greeting)
        return;
    Close();
    emit HandshakeFailed(why, version);
}

void TcpLink::End(LinkEnd why)
{
    if (state_ != State::Running)
        return;
    LinkReceiver* receiver = receiver_;
    Close();
    if (receiver)
        receiver->LinkEnded(why);
    else
        untoldEnd_ = why;
}
