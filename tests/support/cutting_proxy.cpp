#include "cutting_proxy.h"

#include <QTcpSocket>

#include <utility>

bool CuttingProxy::Listen(quint16 target, quint16 port)
{
    target_ = target;
    connect(&server_, &QTcpServer::newConnection, this, &CuttingProxy::CallerArrived);
    return server_.listen(QHostAddress::LocalHost, port);
}

void CuttingProxy::CallerArrived()
{
    while (QTcpSocket* caller = server_.nextPendingConnection()) {
        ++connections_;
        auto* callee = new QTcpSocket(this);
        caller->setParent(this);
        pairs_.append(Pair{caller, callee});
        // The caller is read only once the other end is there to write to.
        connect(callee, &QTcpSocket::connected, this, [this, caller, callee] {
            connect(caller, &QTcpSocket::readyRead, this, [this, caller, callee] { Pass(caller, callee); });
            connect(callee, &QTcpSocket::readyRead, this, [this, caller, callee] { Pass(callee, caller); });
            Pass(caller, callee);
        });
        // Either end going closes the other, as a connection through no proxy would.
        for (auto [one, other] : {std::pair{caller, callee}, std::pair{callee, caller}})
            connect(one, &QTcpSocket::disconnected, other, [other] { other->disconnectFromHost(); });
        callee->connectToHost(QHostAddress::LocalHost, target_);
    }
}

void CuttingProxy::Pass(QTcpSocket* from, QTcpSocket* to)
{
    if (!held_ && to->state() == QAbstractSocket::ConnectedState)
        to->write(from->readAll());
}

void CuttingProxy::Cut()
{
    for (const Pair& pair : std::exchange(pairs_, {})) {
        for (QTcpSocket* socket : {pair.caller, pair.callee}) {
            socket->disconnect(this);
            socket->disconnect();
            socket->abort();
            socket->deleteLater();
        }
    }
}

void CuttingProxy::Release()
{
    held_ = false;
    for (const Pair& pair : pairs_) {
        Pass(pair.caller, pair.callee);
        Pass(pair.callee, pair.caller);
    }
}
