// What became of asking the home router for the host's port, and what the
// router's public address is worth to a friend across the internet: pure
// functions of what the router answered, so that a table tests them.
#pragma once

#include <QString>

#include <cstdint>

// What an IPv4 address says about reaching this router from the internet.
enum class AddressReach : std::uint8_t {
    Public,    // nothing in its number stands in the way
    Private,   // RFC 1918: the router stands behind another router
    Shared,    // 100.64.0.0/10: a provider's address shared by many customers
    LinkLocal, // 169.254.0.0/16: no network handed the router an address
    Reserved,  // any other special-purpose block: this network, loopback, documentation, multicast...
    Invalid,   // not an IPv4 address in dotted decimal at all
};

// `text` as a router writes it; anything but four decimal numbers is Invalid.
AddressReach ClassifyPublicAddress(const QString& text);

enum class RouterOutcome : std::uint8_t {
    Asking,    // no answer yet
    Mapped,    // the port is open on a public address
    NotPublic, // the router's own address is no internet address (`mapped` tells whether it opened the port)
    Conflict,  // the port is mapped to another computer already, and stays so
    Refused,   // a gateway answered, but would not open the port (`errorCode`)
    NoGateway, // no gateway answered in time, or it is not connected
};

// What the window shows of the router; `address` is set only once it parses.
struct RouterReport {
    RouterOutcome outcome = RouterOutcome::Asking;
    QString address;
    std::uint16_t port = 0;
    AddressReach reach = AddressReach::Invalid;
    bool mapped = false;     // a mapping of ours stands on the router
    bool renewedOwn = false; // it was ours already, left by an earlier run
    int errorCode = 0;       // the router's UPnP error, where it gave one
    friend bool operator==(const RouterReport&, const RouterReport&) = default;
};

// The library's verdict on the gateway (UPNP_GetValidIGD).
enum class GatewayState : std::uint8_t {
    None,         // nobody answered, or not as a gateway
    Connected,    // connected, with an address the library takes for public
    NotConnected, // says it is not connected, or its address is a reserved one
};

// How asking for the mapping went.
enum class MappingResult : std::uint8_t {
    NotTried,
    Made,
    RenewedOwn, // the same mapping to this computer stood already, from an earlier run
    Conflict,   // error 718, or an existing mapping to another computer
    Failed,     // any other error
};

// Everything the worker learnt from the router, in the order it asked.
struct GatewayFindings {
    GatewayState state = GatewayState::None;
    QString externalAddress; // as the router wrote it, unchecked
    MappingResult mapping = MappingResult::NotTried;
    int errorCode = 0;
    std::uint16_t port = 0;
};

// Whether a mapping is worth asking for once the gateway and its address are
// known: a reserved address still gets one, as the inner half of the way.
bool WorthMapping(GatewayState state, const QString& externalAddress);

RouterReport Conclude(const GatewayFindings& findings);
