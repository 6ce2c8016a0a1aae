// A MatchLink over one TCP connection: frames with the size limit, the
// greeting (with the resume token, and for a returning joiner the count of
// messages taken), a keepalive every two seconds and a watch on silence, so
// that a lost peer is noticed within ten seconds even while nobody moves. Reads never
// block and never take more from the socket than the frame under way needs.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "frame_reader.h"
#include "handshake.h"
#include "match_link.h"
#include "timer_source.h"

class QTcpSocket;

// A closed link's socket goes on alone until what was sent has left, at most
// a few seconds. At the program's end, this runs the event loop until every
// such socket is done, or `ms` have passed.
void FlushClosedLinks(int ms);

// Milliseconds. The silence limit spans four missed keepalives, so that a
// busy network is not taken for a dead one.
struct LinkTimings {
    int keepaliveMs = 2000;
    int silenceMs = 9000;
    int handshakeMs = 5000;
    int connectMs = 10000;
};

class TcpLink final : public QObject, public MatchLink {
    Q_OBJECT
public:
    // The joiner greets first; the host answers a caller's greeting with its
    // own when `admit` says yes, and with a refusal when it says no.
    enum class Side : std::uint8_t { Host, Joiner };

    // A joiner coming back to its match: the token the host gave it, and the
    // messages it has taken.
    struct Return {
        ResumeToken token;
        quint64 received = 0;
    };
    // For a returning joiner's token, the messages the host's side has taken
    // of that match; nothing when the token is no match's that waits.
    using ResumeCheck = std::function<std::optional<quint64>(const ResumeToken&)>;

    // Takes a connected socket over as a child; its handshake limit,
    // keepalive and silence watch run on `timers`, which must outlive it. A
    // joiner given `comingBack` greets as a returning one.
    TcpLink(QTcpSocket* socket, Side side, LinkTimings timings, TimerSource& timers, QObject* parent = nullptr,
            std::optional<Return> comingBack = std::nullopt);
    ~TcpLink() override;

    void SetAdmission(std::function<bool()> admit) { admit_ = std::move(admit); }
    // A host's: which returning joiners it takes back. Without one, a
    // returning joiner gets no answer.
    void SetResumeCheck(ResumeCheck check) { resumeCheck_ = std::move(check); }

    // Once the handshake is done: the match's token, and whether the joiner
    // came back to a match, with how many of our messages the other side had
    // taken. Never shown, never logged.
    const ResumeToken& Token() const { return token_; }
    bool CameBack() const { return theirReceived_.has_value(); }
    quint64 TheirReceived() const { return theirReceived_.value_or(0); }

    // MatchLink
    void SetReceiver(LinkReceiver* receiver) override;
    void Send(const QByteArray& payload) override;
    void Close() override;

signals:
    void HandshakeDone();
    // `version` is the peer's when it greeted with another one.
    void HandshakeFailed(HandshakeFailure why, quint64 version);

private:
    enum class State : std::uint8_t { Greeting, Running, Closed };

    void ReadAvailable();
    bool FrameArrived(const QByteArray& payload);
    void GreetingArrived(const QByteArray& payload);
    void WelcomeCaller(const HelloMessage& hello);
    void WelcomedByHost(const HelloMessage& hello);
    void StartRunning();
    void SocketEnded();
    void FailHandshake(HandshakeFailure why, quint64 version = 0);
    void End(LinkEnd why);
    void SendFrame(const QByteArray& payload);

    QPointer<QTcpSocket> socket_;
    const Side side_;
    const LinkTimings timings_;
    State state_ = State::Greeting;
    std::function<bool()> admit_;
    ResumeCheck resumeCheck_;
    std::optional<Return> comingBack_;
    ResumeToken token_{};
    std::optional<quint64> theirReceived_;
    LinkReceiver* receiver_ = nullptr;
    FrameReader reader_;
    QByteArray chunk_;
    std::unique_ptr<Timer> handshakeTimer_;
    std::unique_ptr<Timer> keepaliveTimer_;
    std::unique_ptr<Timer> silenceTimer_;
    bool reading_ = false;
    std::optional<LinkEnd> untoldEnd_; // the link ended before a receiver was set
};
