// What the host's waiting notice says of the router: a line or two under the
// addresses on the local network, the same words a screen reader hears.
#pragma once

#include <string>

#include "router_outcome.h"

inline const std::string RouterAsking = "Через интернет: спрашиваем роутер…";

inline std::string RouterNotice(const RouterReport& report)
{
    const std::string port = std::to_string(report.port);
    const std::string address = report.address.toStdString();
    switch (report.outcome) {
    case RouterOutcome::Asking:
        return RouterAsking;
    case RouterOutcome::Mapped:
        return "Через интернет: " + address + ":" + port;
    case RouterOutcome::NotPublic:
        switch (report.reach) {
        case AddressReach::Private:
            return "Роутер стоит за другим роутером (" + address + "):\nоткройте порт " + port +
                   " и на внешнем роутере";
        case AddressReach::Shared:
            return "У роутера общий адрес провайдера (" + address + "):\nпорт " + port +
                   " должен открыть и провайдер";
        default:
            return "Адрес роутера " + address + " — не из интернета:\nоткройте порт " + port +
                   " и на внешнем роутере";
        }
    case RouterOutcome::Conflict:
        return "Порт " + port + " на роутере отдан другому\nкомпьютеру: выберите другой порт";
    case RouterOutcome::Refused:
        return "Роутер не открыл порт " + port + " (ошибка " + std::to_string(report.errorCode) +
               "):\nоткройте его на роутере вручную";
    case RouterOutcome::NoGateway:
        return "Роутер не ответил: для игры через интернет\nоткройте порт " + port + " на роутере вручную";
    }
    return RouterAsking;
}
