// The addresses to tell a friend who is to join: this machine's own, on every
// interface that is up, written the way --join and the join dialog read them.
#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <cstdint>

// "192.168.1.5:20200", "[2001:db8::5]:20200", and an IPv6 link-local
// address with its interface, "[fe80::1%eth0]:20200".
QString JoinText(const QHostAddress& address, std::uint16_t port);

// IPv4 first. Loopback is left out, as nobody else reaches it. Link-local
// addresses are listed only where the machine has no other, as on a cable
// between two machines: an IPv6 one with this machine's name for its
// interface, which the friend may have to change for theirs.
QStringList ShareableAddresses(std::uint16_t port);
