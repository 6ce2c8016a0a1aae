// The joiner's side of starting a network match: connects to the host by
// name, IPv4 or IPv6 address, greets it and waits for its greeting; and once
// the match's connection has broken, connects again and again, a little
// longer apart each time, to come back to the match with its token.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "tcp_link.h"

class QTcpSocket;

class MatchJoiner final : public QObject {
    Q_OBJECT
public:
    // Its waits, and the links it makes, take their timers from `timers`,
    // which must outlive them.
    explicit MatchJoiner(TimerSource& timers, LinkTimings timings = {}, QObject* parent = nullptr);

    // Once; the answer comes as Joined or Failed.
    void Join(const QString& host, quint16 port);

    // After Joined, once the match's connection has broken: tries the host
    // again until it takes us back (Rejoined). `received`
    // says, at each try, how many messages of the match we have taken.
    // One try is under way at a time. The first comes at once, and each
    // later one a wait after the one before has failed: the waits run from a
    // try's failure, never from its start, so that a host that drops a try
    // the moment it takes it is called no sooner than the backoff says. A
    // connection taken back that breaks again within the handshake time has
    // failed as a try: the waits go on from where they were.
    void KeepRejoining(const ResumeToken& token, std::function<quint64()> received);

    // The first wait after a failed try, and the longest; each doubles the one before.
    static constexpr int FirstRetryMs = 250;
    static constexpr int LongestRetryMs = 4000;

signals:
    // The link, once the host has greeted; the joiner keeps owning it.
    void Joined(TcpLink* link);
    // `version` is the host's when it speaks another one.
    void Failed(HandshakeFailure why, quint64 version);
    // Back in the match on `link`, which the joiner owns as well; the host had
    // taken `theirReceived` of our messages.
    void Rejoined(TcpLink* link, quint64 theirReceived);

private:
    void Connected();
    void Fail(HandshakeFailure why, quint64 version = 0);
    void TryRejoining();
    void GiveUpThisTry();
    void RejoinFailed();

    TimerSource& timers_;
    LinkTimings timings_;
    QString host_;
    quint16 port_ = 0;
    QTcpSocket* socket_ = nullptr;
    TcpLink* link_ = nullptr;
    std::unique_ptr<Timer> connectTimer_;
    bool done_ = false;

    // Coming back: the token, the count, the try under way and the wait before the next.
    bool rejoining_ = false;
    ResumeToken token_{};
    std::function<quint64()> received_;
    QTcpSocket* retrySocket_ = nullptr;
    TcpLink* retryLink_ = nullptr;
    std::unique_ptr<Timer> tryTimer_;   // the try under way, given up once the handshake's time is over
    std::unique_ptr<Timer> retryTimer_; // the wait before the next
    int retryDelayMs_ = FirstRetryMs;
    std::optional<std::uint64_t> rejoinedAt_; // on the timers' clock
};
