// coin_cheat_peer host|join PORT WAY: the other side of a network match, for
// the scripts, that greets a real program honestly on 127.0.0.1 and then
// cheats at the coin in one WAY:
//   mismatch   commits to one half and opens another;
//   echo       sends the program's own Coin commit back as its own;
//   no-commit  sends keepalives every 2 s and never commits.
// As "host" it listens on PORT and says "ready" once it does; as "join" it
// connects to a program hosting on PORT. It says what it sees on its output,
// a line each: "greeted", "their half" when the program opens its half, and
// at the end "closed after N ms" (from the moment it began to cheat), or
// "still open" when the program kept the connection for 30 s.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "commitment.h"
#include "frame_reader.h"
#include "handshake.h"
#include "wire.h"

namespace {

constexpr int GiveUpMs = 30000;
constexpr int KeepaliveMs = 2000;

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Frames from one socket, read as they come; waits in real time.
class Wire {
public:
    explicit Wire(QTcpSocket& socket) : socket_(socket) {}

    void Send(const Message& message) { socket_.write(FrameOf(EncodeMessage(message))); socket_.flush(); }

    // The next message within `ms`, keepalives skipped; nothing once the
    // connection ends or the time is over.
    std::optional<Message> Next(int ms)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            if (std::optional<Message> message = Take(); message)
                return message;
            if (socket_.state() != QAbstractSocket::ConnectedState && socket_.bytesAvailable() == 0)
                return std::nullopt;
            socket_.waitForReadyRead(int(std::max<qint64>(1, std::min<qint64>(100, ms - waited.elapsed()))));
        }
        return std::nullopt;
    }

    bool Open() const { return socket_.state() == QAbstractSocket::ConnectedState; }

private:
    std::optional<Message> Take()
    {
        std::optional<Message> taken;
        while (!taken && (!frames_.isEmpty() || socket_.bytesAvailable() > 0)) {
            if (frames_.isEmpty()) {
                const QByteArray bytes = socket_.readAll();
                reader_.Feed(bytes, [this](const QByteArray& payload) { return frames_.append(payload), true; });
                continue;
            }
            const std::optional<Message> message = DecodeMessage(frames_.takeFirst());
            if (message && KindOf(*message) != MessageKind::Keepalive)
                taken = message;
        }
        return taken;
    }

    QTcpSocket& socket_;
    FrameReader reader_;
    QList<QByteArray> frames_;
};

// The program's greeting and its Coin commit, the first thing after it.
std::optional<Digest> Greet(Wire& wire, Role ours)
{
    if (ours == Role::Joiner)
        wire.Send(HelloMessage{});
    const std::optional<Message> hello = wire.Next(5000);
    if (!hello || !std::holds_alternative<HelloMessage>(*hello))
        return std::nullopt;
    if (ours == Role::Host)
        wire.Send(HelloMessage{ProtocolVersion, FreshToken(), std::nullopt});
    Say("greeted");
    const std::optional<Message> commit = wire.Next(5000);
    if (!commit || !std::holds_alternative<CoinCommitMessage>(*commit))
        return std::nullopt;
    return std::get<CoinCommitMessage>(*commit).digest;
}

void Cheat(Wire& wire, Role ours, const Digest& theirs, const std::string& way)
{
    QElapsedTimer cheating;
    cheating.start();
    Coin half{};
    half[0] = 1;
    if (way == "mismatch") {
        wire.Send(CoinCommitMessage{CoinDigest(ours, half)});
        const std::optional<Message> open = wire.Next(5000);
        if (open && std::holds_alternative<CoinOpenMessage>(*open))
            Say("their half");
        Coin other = half;
        other[0] ^= 1;
        wire.Send(CoinOpenMessage{other});
    } else if (way == "echo") {
        wire.Send(CoinCommitMessage{theirs});
    }
    // From here on the program has the word; keepalives keep the connection alive.
    QElapsedTimer sinceKeepalive;
    sinceKeepalive.start();
    while (cheating.elapsed() < GiveUpMs) {
        if (const std::optional<Message> message = wire.Next(100)) {
            if (std::holds_alternative<CoinOpenMessage>(*message))
                Say("their half");
        }
        if (!wire.Open()) {
            Say("closed after " + std::to_string(cheating.elapsed()) + " ms");
            return;
        }
        if (sinceKeepalive.elapsed() >= KeepaliveMs) {
            wire.Send(KeepaliveMessage{});
            sinceKeepalive.restart();
        }
    }
    Say("still open");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::string side = argc == 4 ? argv[1] : "";
    const std::string way = argc == 4 ? argv[3] : "";
    if ((side != "host" && side != "join") || (way != "mismatch" && way != "echo" && way != "no-commit")) {
        std::fprintf(stderr, "usage: coin_cheat_peer host|join PORT mismatch|echo|no-commit\n");
        return 2;
    }
    const quint16 port = quint16(std::stoi(argv[2]));
    const Role ours = side == "host" ? Role::Host : Role::Joiner;

    QTcpServer server;
    QTcpSocket* socket = nullptr;
    QTcpSocket joining;
    if (ours == Role::Host) {
        if (!server.listen(QHostAddress::LocalHost, port)) {
            std::fprintf(stderr, "coin_cheat_peer: cannot listen on 127.0.0.1:%u\n", unsigned(port));
            return 1;
        }
        Say("ready");
        if (!server.waitForNewConnection(GiveUpMs) || !(socket = server.nextPendingConnection())) {
            Say("nobody came");
            return 1;
        }
    } else {
        joining.connectToHost(QHostAddress::LocalHost, port);
        if (!joining.waitForConnected(5000)) {
            Say("cannot connect");
            return 1;
        }
        socket = &joining;
    }
    Wire wire(*socket);
    const std::optional<Digest> theirs = Greet(wire, ours);
    if (!theirs) {
        Say("no greeting and coin");
        return 1;
    }
    Cheat(wire, ours, *theirs, way);
    return 0;
}
