// The discovery code as the namespace tests drive it: a program that browses
// (and says what it lists, and how long its event loop was ever held), or
// announces a game (and withdraws it when told), or floods the network with
// announcements. Each line it prints starts with the time, in milliseconds
// since the epoch; commands come on standard input, a line each.
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <avahi-client/client.h>
#include <avahi-client/publish.h>

#include <cstdio>
#include <memory>

#include <unistd.h>

#include "avahi_poll.h"
#include "discovery.h"
#include "game_announcer.h"
#include "game_browser.h"
#include "host_addresses.h"

namespace {

void Say(const QString& line)
{
    std::printf("%lld %s\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()), line.toUtf8().constData());
    std::fflush(stdout);
}

QString StateName(DiscoveryState state)
{
    switch (state) {
    case DiscoveryState::Starting: return QStringLiteral("starting");
    case DiscoveryState::Unavailable: return QStringLiteral("unavailable");
    case DiscoveryState::Working: return QStringLiteral("working");
    }
    return {};
}

// The longest the event loop was ever kept from a 20 ms tick.
class StallWatch {
public:
    StallWatch()
    {
        clock_.start();
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.restart());
        });
        tick_.start(20);
    }
    qint64 LongestMs() const { return longest_; }

private:
    QElapsedTimer clock_;
    QTimer tick_;
    qint64 longest_ = 0;
};

void ReportGames(const GameBrowser& browser)
{
    Say(QStringLiteral("games %1").arg(browser.Games().size()));
    for (const FoundGame& game : browser.Games()) {
        QStringList addresses;
        for (const QHostAddress& address : game.addresses)
            addresses << JoinText(address, game.port);
        Say(QStringLiteral("game %1 protocol=%2 name=%3").arg(addresses.join(QLatin1Char(',')))
                .arg(game.protocol).arg(game.name));
    }
}

// COUNT services of the game's type on port 1, in entry groups of 7 (a
// service is four records, and the daemon takes 32 a group), a group every
// turn of the event loop, so that the probe still takes its commands.
class Flood {
public:
    Flood(const AvahiPoll* poll, int count, const QByteArray& prefix) : count_(count), prefix_(prefix)
    {
        int error = 0;
        client_ = avahi_client_new(poll, AvahiClientFlags(0), nullptr, nullptr, &error);
        if (!client_) {
            Say(QStringLiteral("flood failed: no daemon"));
            return;
        }
        QObject::connect(&next_, &QTimer::timeout, [this] { AddGroup(); });
        next_.start(0);
    }
    ~Flood()
    {
        if (client_)
            avahi_client_free(client_);
    }

private:
    void AddGroup()
    {
        AvahiEntryGroup* group = avahi_entry_group_new(client_, nullptr, nullptr);
        for (int i = 0; group && i < 7 && added_ < count_; ++i, ++added_) {
            const QByteArray name = prefix_ + ' ' + QByteArray::number(added_);
            avahi_entry_group_add_service(group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0),
                                          name.constData(), GameServiceType, nullptr, nullptr, 1, "protocol=2",
                                          nullptr);
        }
        if (group)
            avahi_entry_group_commit(group);
        if (!group || added_ >= count_) {
            next_.stop();
            Say(QStringLiteral("flooded %1").arg(added_));
        }
    }

    AvahiClient* client_ = nullptr;
    int count_;
    int added_ = 0;
    QByteArray prefix_;
    QTimer next_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    StallWatch stalls;
    std::unique_ptr<GameBrowser> browser;
    std::unique_ptr<GameAnnouncer> announcer;
    AvahiQtPoll poll;
    std::unique_ptr<Flood> flood;

    if (mode == QLatin1String("browse")) {
        browser = std::make_unique<GameBrowser>();
        QObject::connect(browser.get(), &GameBrowser::StateChanged,
                         [](DiscoveryState state) { Say(QStringLiteral("state ") + StateName(state)); });
        QObject::connect(browser.get(), &GameBrowser::GamesChanged, [&] { ReportGames(*browser); });
    } else if (mode == QLatin1String("announce") && args.size() >= 3) {
        const quint16 port = quint16(args[2].toUInt());
        announcer = std::make_unique<GameAnnouncer>(port, args.size() > 3 ? args[3] : GameAnnouncer::DefaultName());
        QObject::connect(announcer.get(), &GameAnnouncer::StateChanged,
                         [](DiscoveryState state) { Say(QStringLiteral("state ") + StateName(state)); });
        QObject::connect(announcer.get(), &GameAnnouncer::Announced,
                         [](const QString& name) { Say(QStringLiteral("announced ") + name); });
    } else if (mode == QLatin1String("flood") && args.size() >= 4) {
        flood = std::make_unique<Flood>(poll.Api(), args[2].toInt(), args[3].toUtf8());
    } else {
        std::fprintf(stderr, "usage: discovery_probe browse | announce PORT [NAME] | flood COUNT PREFIX\n");
        return 2;
    }

    // withdraw: the announcement goes; ping: answered at once; quit (or the
    // end of the input): the longest stall, and the end.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[256] = {};
        const ssize_t got = read(STDIN_FILENO, line, sizeof line - 1);
        const QByteArray command = got > 0 ? QByteArray(line, got).trimmed() : QByteArray("quit");
        if (command == "withdraw") {
            announcer.reset();
            Say(QStringLiteral("withdrawn"));
        } else if (command == "ping") {
            Say(QStringLiteral("pong"));
        } else if (command == "quit") {
            input.setEnabled(false);
            Say(QStringLiteral("stall %1").arg(stalls.LongestMs()));
            app.quit();
        }
    });
    return app.exec();
}
