#include "host_addresses.h"

#include <QNetworkInterface>

QString JoinText(const QHostAddress& address, std::uint16_t port)
{
    QHostAddress shown = address;
    if (!address.isLinkLocal())
        shown.setScopeId(QString());
    const QString text = shown.toString();
    return (address.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + text + QLatin1Char(']') : text) +
           QLatin1Char(':') + QString::number(port);
}

QStringList ShareableAddresses(std::uint16_t port)
{
    QStringList v4, v6, linkLocal4, linkLocal6;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            QHostAddress address = entry.ip();
            if (address.isLoopback() || address.isMulticast())
                continue;
            const bool ipv4 = address.protocol() == QAbstractSocket::IPv4Protocol;
            if (!ipv4 && address.protocol() != QAbstractSocket::IPv6Protocol)
                continue;
            if (address.isLinkLocal()) {
                if (!ipv4)
                    address.setScopeId(interface.name());
                (ipv4 ? linkLocal4 : linkLocal6) << JoinText(address, port);
                continue;
            }
            (ipv4 ? v4 : v6) << JoinText(address, port);
        }
    }
    QStringList all = v4 + v6;
    if (all.isEmpty())
        all = linkLocal4 + linkLocal6;
    all.removeDuplicates();
    return all;
}
