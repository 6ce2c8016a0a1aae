// Announces a hosted game on the local network while it lives: a DNS-SD
// service of type _zalpograd._tcp on the host's port, named for the user and
// the machine, its TXT record naming the protocol version, through the Avahi
// daemon. Another name is taken when the name is in use; the announcement
// comes back when the daemon does. Destroying it withdraws the game.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "discovery.h"

class DiscoveryThread;

class GameAnnouncer final : public QObject {
    Q_OBJECT
public:
    // Announces at once, in the background: no call here waits for the daemon.
    explicit GameAnnouncer(quint16 port, const QString& name = DefaultName(), QObject* parent = nullptr);
    ~GameAnnouncer() override;

    // The user's and the machine's names, as AnnouncedGameName makes them.
    static QString DefaultName();

    DiscoveryState State() const { return state_; }
    // The name the game stands under on the network; empty until it does.
    QString Name() const { return name_; }

signals:
    void StateChanged(DiscoveryState state);
    // The daemon has announced the game under `name`, which may differ from
    // the one asked for when another service had it.
    void Announced(const QString& name);

private:
    DiscoveryState state_ = DiscoveryState::Starting;
    QString name_;
    std::unique_ptr<DiscoveryThread> thread_;
};
