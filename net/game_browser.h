// Finds the games announced on the local network while it lives: browses for
// _zalpograd._tcp through the Avahi daemon, resolves what it finds to
// addresses, and reports the list as games appear and go. What another
// machine announces is not trusted: names are cleaned and cut, and the list
// and the work spent on it are bounded, whatever a flood of services holds.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

#include "discovery.h"

class DiscoveryThread;

struct FoundGame {
    // Which announcement this is, across changes of the list.
    QByteArray key;
    // Its name as it may be shown.
    QString name;
    // The first to try first: routable ones, then IPv6 link-local ones with
    // the interface they were found on (fe80::1%eth0), then IPv4 link-local.
    QList<QHostAddress> addresses;
    quint16 port = 0;
    // The protocol version its TXT record names; 0 when it names none.
    quint64 protocol = 0;
};

class GameBrowser final : public QObject {
    Q_OBJECT
public:
    // At most this many games are listed, and at most this many
    // announcements are kept track of; the rest are passed over.
    static constexpr int MostGames = 64;
    static constexpr int MostAnnouncements = 1024;
    // The longest name shown, in characters; DNS-SD's names have 63 bytes.
    static constexpr int MostNameChars = 63;

    // Searches at once, in the background: no call here waits for the daemon.
    explicit GameBrowser(QObject* parent = nullptr);
    ~GameBrowser() override;

    DiscoveryState State() const { return state_; }
    // In the order they were found.
    const QList<FoundGame>& Games() const { return games_; }

signals:
    void StateChanged(DiscoveryState state);
    void GamesChanged();

private:
    DiscoveryState state_ = DiscoveryState::Starting;
    QList<FoundGame> games_;
    std::unique_ptr<DiscoveryThread> thread_;
};
