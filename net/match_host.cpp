#include "match_host.h"

#include <QTcpServer>
#include <QTcpSocket>

#include "wire.h"

MatchHost::MatchHost(LinkTimings timings, QObject* parent) : QObject(parent), timings_(timings) {}

MatchHost::~MatchHost() = default;

bool MatchHost::ListenOn(const QHostAddress& address)
{
    auto* server = new QTcpServer(this);
    if (!server->listen(address, port_)) {
        errorText_ = server->errorString();
        delete server;
        return false;
    }
    port_ = server->serverPort();
    connect(server, &QTcpServer::newConnection, this, [this, server] { CallerConnected(server); });
    servers_.append(server);
    return true;
}

bool MatchHost::Listen(quint16 port, const QList<QHostAddress>& addresses)
{
    port_ = port;
    if (addresses.isEmpty()) {
        // The dual-stack address takes both families in one socket; a system
        // without IPv6 has only the IPv4 one.
        if (!ListenOn(QHostAddress::Any)) {
            ListenOn(QHostAddress::AnyIPv4);
            ListenOn(QHostAddress::AnyIPv6);
        }
    } else {
        for (const QHostAddress& address : addresses)
            ListenOn(address);
    }
    if (servers_.isEmpty())
        return false;
    errorText_.clear();
    return true;
}

void MatchHost::CallerConnected(QTcpServer* server)
{
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        if (opponent_) {
            socket->write(FrameOf(BusyPayload()));
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromHost();
            if (socket->state() == QAbstractSocket::UnconnectedState)
                socket->deleteLater();
            continue;
        }
        if (pending_.size() >= MaxPendingCallers) {
            // Room for the newcomer, who may be the opponent idle callers
            // would keep out; the oldest has had the longest time to greet.
            TcpLink* oldest = pending_.takeFirst();
            oldest->Close();
            oldest->deleteLater();
        }
        auto* link = new TcpLink(socket, TcpLink::Side::Host, timings_, this);
        pending_.append(link);
        link->SetAdmission([this] { return opponent_ == nullptr; });
        connect(link, &TcpLink::HandshakeDone, this, [this, link] {
            pending_.removeOne(link);
            opponent_ = link;
            emit OpponentArrived(link);
        });
        connect(link, &TcpLink::HandshakeFailed, this, [this, link](HandshakeFailure why, quint64 version) {
            pending_.removeOne(link);
            link->deleteLater();
            if (why == HandshakeFailure::VersionMismatch)
                emit CallerRejected(why, version);
        });
    }
}
