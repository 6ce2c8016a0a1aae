// A caller of the tests' own on real sockets: it speaks raw bytes to a host
// and keeps what comes back, frame by frame.
#pragma once

#include <QHostAddress>
#include <QTcpSocket>

#include <vector>

#include "frame_reader.h"
#include "run_until.h"

// A caller that speaks raw bytes and records what comes back, in frames.
struct RawCaller {
    explicit RawCaller(const QHostAddress& address, quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            const QByteArray bytes = socket.readAll();
            reader.Feed(bytes, [this](const QByteArray& p) { return frames.push_back(p), true; });
        });
        socket.connectToHost(address, port);
    }
    bool Connected() { return RunUntilReal([this] { return socket.state() == QAbstractSocket::ConnectedState; }); }
    bool Gone() const { return socket.state() == QAbstractSocket::UnconnectedState; }

    QTcpSocket socket;
    FrameReader reader;
    std::vector<QByteArray> frames;
};
