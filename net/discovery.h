// What the announcer and the browser of games on the local network share: the
// DNS-SD service type a hosted game stands under, the keys of its TXT record,
// and how far the search stands, as the window shows it.
#pragma once

#include <QMetaType>

#include <cstdint>

// "_zalpograd._tcp" in the domain "local": one service a hosted game, on the
// host's TCP port.
inline constexpr char GameServiceType[] = "_zalpograd._tcp";
// The TXT record's keys: the record's own version (RFC 6763, 6.7) and the
// version of the protocol the host speaks (wire.h).
inline constexpr char TxtVersionKey[] = "txtvers";
inline constexpr char TxtProtocolKey[] = "protocol";
inline constexpr int TxtVersion = 1;

enum class DiscoveryState : std::uint8_t {
    Starting,    // the client is being made
    Unavailable, // no system bus or no Avahi daemon, or the daemon went away
    Working,     // the daemon answers: games are announced or searched for
};
Q_DECLARE_METATYPE(DiscoveryState)
