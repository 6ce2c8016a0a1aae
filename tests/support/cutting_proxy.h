// A proxy of the tests' own that stands between two programs of a network
// match, on loopback only: it forwards each connection to a port of
// 127.0.0.1, and on demand holds what passes, or cuts every connection at
// once with what it holds lost, as a network that breaks would.
#pragma once

#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

class CuttingProxy final : public QObject {
    Q_OBJECT
public:
    // Listens on 127.0.0.1 at `port` (0: any free one) for connections to
    // 127.0.0.1:`target`; false when it cannot.
    bool Listen(quint16 target, quint16 port = 0);
    quint16 Port() const { return server_.serverPort(); }

    // Nothing more passes, either way, on any connection, old or new, until
    // Release; what comes waits unread.
    void Hold() { held_ = true; }
    void Release();
    // Every connection through the proxy ends at once, unannounced to its
    // two ends but for the reset, and what was held on it is lost.
    void Cut();
    // Connections through the proxy so far, cut ones among them.
    int Connections() const { return connections_; }

private:
    struct Pair {
        QTcpSocket* caller;
        QTcpSocket* callee;
    };
    void CallerArrived();
    void Pass(QTcpSocket* from, QTcpSocket* to);

    QTcpServer server_;
    quint16 target_ = 0;
    QList<Pair> pairs_;
    bool held_ = false;
    int connections_ = 0;
};
