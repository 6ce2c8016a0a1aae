// The host's side of starting a network match: listens on IPv4 and IPv6 and
// waits for one opponent. Callers that send garbage or nothing are dropped
// and the waiting goes on, the oldest first when too many wait; once an
// opponent is in, every later caller is refused politely and closed, but for
// the opponent coming back to its match with the match's token.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include "tcp_link.h"

class QTcpServer;

class MatchHost final : public QObject {
    Q_OBJECT
public:
    // The links it makes take their timers from `timers`, which must outlive them.
    explicit MatchHost(TimerSource& timers, LinkTimings timings = {}, QObject* parent = nullptr);
    ~MatchHost() override;

    // Listens at `port` (0: any free one) on each address; with none given, on
    // every interface, IPv4 and IPv6 alike. False, with ErrorText(), when not
    // one address could be opened.
    bool Listen(quint16 port, const QList<QHostAddress>& addresses = {});
    quint16 Port() const { return port_; }
    QString ErrorText() const { return errorText_; }


    // Callers still greeting, at most; a newcomer beyond them takes the
    // place of the one that has waited longest.
    static constexpr int MaxPendingCallers = 8;

    // Which returning joiners are taken back, and with what count (TcpLink::ResumeCheck).
    void TakeBackWhen(TcpLink::ResumeCheck check) { resumeCheck_ = std::move(check); }

signals:
    void OpponentArrived(TcpLink* link);
    // The opponent, come back on a new connection; `link` is the opponent's from now on.
    void OpponentReturned(TcpLink* link, quint64 theirReceived);
    // A caller of another protocol version, told so and closed; the waiting goes on.
    void CallerRejected(HandshakeFailure why, quint64 version);

private:
    friend struct NetTestAccess;

    bool ListenOn(const QHostAddress& address);
    void CallerConnected(QTcpServer* server);
    void TakeBack(TcpLink* link);

    TimerSource& timers_;
    LinkTimings timings_;
    QList<QTcpServer*> servers_;
    QList<TcpLink*> pending_;
    TcpLink* opponent_ = nullptr;
    TcpLink::ResumeCheck resumeCheck_;
    quint16 port_ = 0;
    QString errorText_;
};
