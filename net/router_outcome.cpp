#include "router_outcome.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <array>

namespace {

struct Block {
    std::uint32_t network;
    int prefix;
    AddressReach reach;
};

constexpr std::uint32_t Ip(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    return a << 24 | b << 16 | c << 8 | d;
}

// IANA's special-purpose IPv4 blocks that no friend across the internet can
// reach, the three that the window names apart first.
constexpr std::array Blocks{
    Block{Ip(10, 0, 0, 0), 8, AddressReach::Private},
    Block{Ip(172, 16, 0, 0), 12, AddressReach::Private},
    Block{Ip(192, 168, 0, 0), 16, AddressReach::Private},
    Block{Ip(100, 64, 0, 0), 10, AddressReach::Shared},
    Block{Ip(169, 254, 0, 0), 16, AddressReach::LinkLocal},
    Block{Ip(0, 0, 0, 0), 8, AddressReach::Reserved},
    Block{Ip(127, 0, 0, 0), 8, AddressReach::Reserved},
    Block{Ip(192, 0, 0, 0), 24, AddressReach::Reserved},
    Block{Ip(192, 0, 2, 0), 24, AddressReach::Reserved},
    Block{Ip(192, 88, 99, 0), 24, AddressReach::Reserved},
    Block{Ip(198, 18, 0, 0), 15, AddressReach::Reserved},
    Block{Ip(198, 51, 100, 0), 24, AddressReach::Reserved},
    Block{Ip(203, 0, 113, 0), 24, AddressReach::Reserved},
    Block{Ip(224, 0, 0, 0), 4, AddressReach::Reserved},
    Block{Ip(240, 0, 0, 0), 4, AddressReach::Reserved},
};

} // namespace

AddressReach ClassifyPublicAddress(const QString& text)
{
    // inet_pton takes exactly four decimal parts, no more and no less, and
    // stops at nothing: a NUL or a space inside fails it.
    if (text.isEmpty() || text.size() > 15)
        return AddressReach::Invalid;
    for (const QChar c : text)
        if (c != QLatin1Char('.') && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return AddressReach::Invalid;
    in_addr parsed{};
    if (inet_pton(AF_INET, text.toLatin1().constData(), &parsed) != 1)
        return AddressReach::Invalid;
    const std::uint32_t address = ntohl(parsed.s_addr);
    for (const Block& block : Blocks) {
        const std::uint32_t mask = ~std::uint32_t(0) << (32 - block.prefix);
        if ((address & mask) == block.network)
            return block.reach;
    }
    return AddressReach::Public;
}

bool WorthMapping(GatewayState state, const QString& externalAddress)
{
    const AddressReach reach = ClassifyPublicAddress(externalAddress);
    if (reach == AddressReach::Invalid)
        return false;
    // The library has found the address public, or found it reserved: a
    // gateway that is simply not connected has a public address, or none.
    return state == GatewayState::Connected || (state == GatewayState::NotConnected && reach != AddressReach::Public);
}

RouterReport Conclude(const GatewayFindings& findings)
{
    RouterReport report;
    report.port = findings.port;
    report.errorCode = findings.errorCode;
    if (!WorthMapping(findings.state, findings.externalAddress)) {
        report.outcome = RouterOutcome::NoGateway;
        return report;
    }
    report.address = findings.externalAddress;
    // The library's verdict that the address is public stands: it knows the
    // same blocks, and ours only names the kind of an address it refused.
    report.reach = findings.state == GatewayState::Connected ? AddressReach::Public
                                                              : ClassifyPublicAddress(findings.externalAddress);
    report.mapped = findings.mapping == MappingResult::Made || findings.mapping == MappingResult::RenewedOwn;
    report.renewedOwn = findings.mapping == MappingResult::RenewedOwn;
    if (findings.mapping == MappingResult::Conflict)
        report.outcome = RouterOutcome::Conflict;
    else if (report.reach != AddressReach::Public)
        report.outcome = RouterOutcome::NotPublic;
    else if (report.mapped)
        report.outcome = RouterOutcome::Mapped;
    else
        report.outcome = RouterOutcome::Refused;
    return report;
}
