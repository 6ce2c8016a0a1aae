#include "host_addresses.h"

#include <QNetworkInterface>

QString JoinText(const QHostAddress& address, std::uint16_t port)
{
    QHostAddress bare = address;
    bare.setScopeId(QString());
    const QString text = bare.toString();
    return (address.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + text + QLatin1Char(']') : text) +
           QLatin1Char(':') + QString::number(port);
}

QStringList ShareableAddresses(std::uint16_t port)
{
    QStringList v4, v6;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.isLoopback() || address.isLinkLocal() || address.isMulticast())
                continue;
            if (address.protocol() == QAbstractSocket::IPv4Protocol)
                v4 << JoinText(address, port);
            else if (address.protocol() == QAbstractSocket::IPv6Protocol)
                v6 << JoinText(address, port);
        }
    }
    v4.removeDuplicates();
    v6.removeDuplicates();
    return v4 + v6;
}
