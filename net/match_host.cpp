#include "match_host.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <utility>

MatchHost::MatchHost(TimerSource& timers, LinkTimings timings, QObject* parent)
    : QObject(parent), timers_(timers), timings_(timings)
{
}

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

// The opponent's old connection is closed by whoever plays over it, on hearing of the new one.
void MatchHost::TakeBack(TcpLink* link)
{
    TcpLink* old = std::exchange(opponent_, link);
    emit OpponentReturned(link, link->TheirReceived());
    if (old && old != link)
        old->deleteLater();
}

void MatchHost::CallerConnected(QTcpServer* server)
{
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        if (pending_.size() >= MaxPendingCallers) {
            // Room for the newcomer, who may be the opponent idle callers
            // would keep out; the oldest has had the longest time to greet.
            // Every caller greets, even while a match is under way: it may be
            // the opponent coming back, and is told politely otherwise
            // (SetAdmission).
            TcpLink* oldest = pending_.takeFirst();
            oldest->Close();
            oldest->deleteLater();
        }
        auto* link = new TcpLink(socket, TcpLink::Side::Host, timings_, timers_, this);
        pending_.append(link);
        link->SetAdmission([this] { return opponent_ == nullptr; });
        link->SetResumeCheck([this](const ResumeToken& token) {
            return opponent_ && resumeCheck_ ? resumeCheck_(token) : std::nullopt;
        });
        connect(link, &TcpLink::HandshakeDone, this, [this, link] {
            pending_.removeOne(link);
            if (link->CameBack()) {
                TakeBack(link);
                return;
            }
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
