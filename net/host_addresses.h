// The addresses to tell a friend who is to join: this machine's own, on every
// interface that is up, written the way --join and the join dialog read them.
#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <cstdint>

// "192.168.1.5:20200", "[2001:db8::5]:20200".
QString JoinText(const QHostAddress& address, std::uint16_t port);

// IPv4 first. Loopback and link-local addresses are left out: nobody else
// reaches the first, and the second needs an interface name the friend's
// machine does not have.
QStringList ShareableAddresses(std::uint16_t port);
