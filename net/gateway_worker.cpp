#include "gateway_worker.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>

Q_LOGGING_CATEGORY(GatewayLog, "zalpograd.network", QtWarningMsg)

namespace {

// What the mapping is called in the router's list, where a player finds it.
constexpr char MappingName[] = "Zalpograd";
constexpr char Protocol[] = "TCP";
// UPnP's "ConflictInMappingEntry" and "OnlyPermanentLeasesSupported".
constexpr int ConflictError = 718;
constexpr int PermanentOnlyError = 725;

// Whether a search could leave this computer at all. Where no route leads to
// UPnP's multicast group the library's search fails on sendto and says so on
// stderr, which is noise to a player on a network without a router; a UDP
// connect looks the route up and sends nothing.
bool SearchCanLeave()
{
    const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return true; // the library will find out for itself
    sockaddr_in group{};
    group.sin_family = AF_INET;
    group.sin_port = htons(1900);
    inet_pton(AF_INET, "239.255.255.250", &group.sin_addr);
    const bool routed = connect(probe, reinterpret_cast<const sockaddr*>(&group), sizeof group) == 0;
    close(probe);
    return routed;
}

} // namespace

// The gateway found, its URLs and this computer's address as it sees it.
struct GatewayLink {
    UPNPUrls urls{};
    IGDdatas data{};
    char lanAddress[64] = {};
    ~GatewayLink() { FreeUPNPUrls(&urls); }
    const char* Control() const { return urls.controlURL; }
    const char* Service() const { return data.first.servicetype; }
};

GatewayWorker::GatewayWorker(std::uint16_t port, std::shared_ptr<std::atomic<bool>> stop)
    : port_(port), stop_(std::move(stop))
{
}

GatewayWorker::~GatewayWorker() = default;

void GatewayWorker::Open()
{
    const GatewayFindings findings = Ask();
    if (mapped_ && Stopped()) {
        // Given up on while the router was answering: nobody is told of it.
        Unmap();
        return;
    }
    if (Stopped())
        return;
    const RouterReport report = Conclude(findings);
    qCDebug(GatewayLog).noquote() << "router:" << int(report.outcome) << "address" << report.address << "mapped"
                                  << report.mapped << "renewed our own" << report.renewedOwn << "error"
                                  << report.errorCode;
    emit Reported(report);
    if (mapped_ && !permanent_) {
        renewal_ = new QTimer(this);
        renewal_->setInterval(LeaseSeconds * 1000 / 2);
        connect(renewal_, &QTimer::timeout, this, &GatewayWorker::Renew);
        renewal_->start();
    }
}

GatewayFindings GatewayWorker::Ask()
{
    GatewayFindings findings;
    findings.port = port_;
    int error = 0;
    // The gateway alone, which every version of it answers to: upnpDiscover
    // would search for three more kinds in turn, each for the whole delay
    // where nobody answers. Any source port, IPv4, and the TTL of 2 that
    // UPnP asks for; a minissdpd of the desktop's is asked first.
    const char* const kinds[] = {"urn:schemas-upnp-org:device:InternetGatewayDevice:1", nullptr};
    if (!SearchCanLeave())
        return findings;
    UPNPDev* devices =
        upnpDiscoverDevices(kinds, DiscoverMs, nullptr, nullptr, UPNP_LOCAL_PORT_ANY, 0, 2, &error, 0);
    if (!devices || Stopped()) {
        freeUPNPDevlist(devices);
        return findings;
    }
    auto gateway = std::make_unique<GatewayLink>();
    const int state =
        UPNP_GetValidIGD(devices, &gateway->urls, &gateway->data, gateway->lanAddress, sizeof gateway->lanAddress);
    freeUPNPDevlist(devices);
    // 3 is a UPnP device that is no gateway; its URLs go with `gateway`.
    if (state != 1 && state != 2)
        return findings;
    findings.state = state == 1 ? GatewayState::Connected : GatewayState::NotConnected;
    gateway_ = std::move(gateway);
    // At least 16 bytes, says the library; more, and zeroed, so that a
    // long answer is still cut with a NUL.
    char external[64] = {};
    if (Stopped() || UPNP_GetExternalIPAddress(gateway_->Control(), gateway_->Service(), external) != UPNPCOMMAND_SUCCESS)
        return findings;
    findings.externalAddress = QString::fromLatin1(external, qstrnlen(external, sizeof external - 1));
    if (!WorthMapping(findings.state, findings.externalAddress) || Stopped())
        return findings;
    findings.mapping = Map(findings.errorCode);
    return findings;
}

MappingResult GatewayWorker::Map(int& errorCode)
{
    const QByteArray port = QByteArray::number(port_);
    char client[64] = {}, clientPort[16] = {}, name[96] = {}, enabled[8] = {}, lease[32] = {};
    const bool exists = UPNP_GetSpecificPortMappingEntry(gateway_->Control(), gateway_->Service(), port.constData(),
                                                         Protocol, nullptr, client, clientPort, name, enabled,
                                                         lease) == UPNPCOMMAND_SUCCESS;
    bool ours = false;
    if (exists) {
        // Another computer's, or another program's on this one: never taken over.
        ours = qstrcmp(client, gateway_->lanAddress) == 0 && QByteArray(clientPort) == port;
        if (!ours)
            return MappingResult::Conflict;
    }
    if (Stopped())
        return MappingResult::NotTried;
    errorCode = AddMapping(QByteArray::number(LeaseSeconds).constData());
    if (errorCode == PermanentOnlyError) {
        // An older router: the mapping is still deleted when hosting ends.
        permanent_ = true;
        errorCode = AddMapping("0");
    }
    if (errorCode == ConflictError)
        return MappingResult::Conflict;
    if (errorCode != UPNPCOMMAND_SUCCESS)
        return MappingResult::Failed;
    mapped_ = true;
    return ours ? MappingResult::RenewedOwn : MappingResult::Made;
}

int GatewayWorker::AddMapping(const char* lease)
{
    const QByteArray port = QByteArray::number(port_);
    return UPNP_AddPortMapping(gateway_->Control(), gateway_->Service(), port.constData(), port.constData(),
                               gateway_->lanAddress, MappingName, Protocol, nullptr, lease);
}

void GatewayWorker::Renew()
{
    if (!mapped_ || Stopped())
        return;
    const int error = AddMapping(QByteArray::number(LeaseSeconds).constData());
    qCDebug(GatewayLog) << "router: lease renewed, error" << error;
    if (error == UPNPCOMMAND_SUCCESS)
        return;
    // Lost to a router restarted or handed to another computer: said so.
    mapped_ = false;
    renewal_->stop();
    RouterReport report;
    report.port = port_;
    report.errorCode = error;
    report.outcome = error == ConflictError ? RouterOutcome::Conflict : RouterOutcome::Refused;
    emit Reported(report);
}

void GatewayWorker::Unmap()
{
    const QByteArray port = QByteArray::number(port_);
    const int error =
        UPNP_DeletePortMapping(gateway_->Control(), gateway_->Service(), port.constData(), Protocol, nullptr);
    qCDebug(GatewayLog) << "router: mapping deleted, error" << error;
    mapped_ = false;
}

void GatewayWorker::Close()
{
    if (renewal_)
        renewal_->stop();
    if (mapped_)
        Unmap();
    gateway_.reset();
    thread()->quit();
}
