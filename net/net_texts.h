// Every text a network match shows the player, in the message panel's measure:
// at most two lines, each within the panel's width in the window's bold font.
// A line break is written out, as the panel does not wrap. The two a match
// shows while it waits for the opponent are the game's own (texts.h).
#pragma once

#include <cstdint>
#include <string>

#include "violation.h"

inline const std::string NetWaitingForOpponent = "Ждём соперника";
inline const std::string NetTellAddress = "Сообщите сопернику адрес:";
inline const std::string NetConnecting = "Соединяемся с соперником";
inline const std::string NetOpponentLeft = "Соперник покинул игру";
inline const std::string NetConnectionLost = "Связь с соперником\nпотеряна";
inline const std::string NetConnectFailed = "Не удалось соединиться\nс соперником";
inline const std::string NetNoAnswer = "Соперник не ответил";
inline const std::string NetHostBusy = "У соперника уже идёт\nдругая игра";
inline const std::string NetNotOurGame = "По этому адресу\nне Залпоград";

inline std::string NetPortUnavailable(std::uint16_t port)
{
    return "Не удалось открыть\nпорт " + std::to_string(port);
}

// While a broken connection may yet come back, the seconds left.
inline std::string NetLinkRestoring(int seconds)
{
    return "Связь прервалась,\nвосстанавливаем: " + std::to_string(seconds) + " с";
}

inline std::string NetVersionMismatch(std::uint64_t theirs, std::uint64_t ours)
{
    return "Другая версия у соперника:\nпротокол " + std::to_string(theirs) + ", у нас " + std::to_string(ours);
}

inline const std::string NetRulesBrokenPrefix = "Соперник нарушил правила:";

// What the opponent did wrong, in a few words for the second line.
inline std::string ViolationReason(Violation why)
{
    switch (why) {
    case Violation::BadMessage: return "испорченное сообщение";
    case Violation::OutOfTurn: return "сообщение не в свой ход";
    case Violation::Replayed: return "повтор сообщения";
    case Violation::FalseAnswer: return "ложный ответ на залп";
    case Violation::WrongCellsOpened: return "ответ не на те клетки";
    case Violation::SalvoTooBig: return "лишние выстрелы в залпе";
    case Violation::RepeatedShot: return "повторный выстрел";
    case Violation::WrongDeckCount: return "не то число палуб";
    case Violation::RevealMismatch: return "флот подменён";
    case Violation::WrongShipCount: return "кораблей не шесть";
    case Violation::ShipOffBoard: return "корабль за краем поля";
    case Violation::ShipsTouch: return "корабли касаются";
    case Violation::WrongShape: return "корабль не той формы";
    case Violation::RefusedReveal: return "не показал свой флот";
    case Violation::CoinNotOpened: return "не открыл жребий";
    case Violation::CoinMismatch: return "жребий подменён";
    case Violation::FalseVictory: return "ложная победа";
    }
    return "испорченное сообщение";
}

inline std::string NetRulesBroken(Violation why)
{
    return NetRulesBrokenPrefix + "\n" + ViolationReason(why);
}
