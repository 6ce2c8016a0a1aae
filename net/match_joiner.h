// The joiner's side of starting a network match: connects to the host by
// name, IPv4 or IPv6 address, greets it and waits for its greeting.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "tcp_link.h"

class QTcpSocket;

class MatchJoiner final : public QObject {
    Q_OBJECT
public:
    explicit MatchJoiner(LinkTimings timings = {}, QObject* parent = nullptr);

    // Once; the answer comes as Joined or Failed.
    void Join(const QString& host, quint16 port);

signals:
    // The link, once the host has greeted; the joiner keeps owning it.
    void Joined(TcpLink* link);
    // `version` is the host's when it speaks another one.
    void Failed(HandshakeFailure why, quint64 version);

private:
    void Connected();
    void Fail(HandshakeFailure why, quint64 version = 0);

    LinkTimings timings_;
    QTcpSocket* socket_ = nullptr;
    TcpLink* link_ = nullptr;
    QTimer connectTimer_;
    bool done_ = false;
};
