#include "board_description.h"

#include "texts.h"

namespace {

QString FromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

QString Shooter(const MatchState& state)
{
    return FromStd(ShooterOf(state.currentPlayer, state.ComputersTurn()));
}

// A network match waiting for the opponent: the message where one stands,
// else what is in view and what comes next.
QString WaitingDescription(const MatchState& state, const QString& message)
{
    switch (state.awaited) {
    case Awaited::Answer:
        return QStringLiteral("Залп игрока %1 отправлен. Ждём ответа соперника").arg(state.localPlayer);
    case Awaited::Pass:
        return QStringLiteral("Ваш флот после залпа соперника. Ждём, пока соперник передаст ход");
    case Awaited::Verdict:
        return QStringLiteral("Все корабли одной стороны потоплены. Ждём, пока соперник покажет свой флот");
    case Awaited::Fleet:
    case Awaited::Salvo:
    case Awaited::Nothing:
        break;
    }
    return message;
}

} // namespace

QString BoardDescription(const MatchState& state, const QString& message)
{
    switch (state.phase) {
    case MatchPhase::Idle:
        return QStringLiteral("Заставка. Новая партия: кнопка «Один игрок» или «Два игрока»");
    case MatchPhase::Message:
        return message;
    case MatchPhase::Placing:
        return QStringLiteral("Игрок %1 расставляет корабли. %2. Готово: кнопка «Закончить»")
            .arg(state.currentPlayer)
            .arg(FromStd(HintPlacing));
    case MatchPhase::Aiming:
        if (state.ComputersTurn())
            return QStringLiteral("Стреляет компьютер. Осталось выстрелов: %1").arg(state.shotsLeft);
        return QStringLiteral("Стреляет игрок %1. Осталось выстрелов: %2. %3. Залп: кнопка «Закончить»")
            .arg(state.currentPlayer)
            .arg(state.shotsLeft)
            .arg(FromStd(HintAiming));
    case MatchPhase::Waiting:
        return WaitingDescription(state, message);
    case MatchPhase::Results:
        if (!state.active)
            return FromStd(VictoryMessage(state.currentPlayer));
        return QStringLiteral("Результаты залпа %1. Дальше: кнопка «Закончить»").arg(Shooter(state));
    }
    return {};
}
