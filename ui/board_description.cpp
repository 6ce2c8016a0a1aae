#include "board_description.h"

#include "texts.h"

namespace {

QString FromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

QString Shooter(const MatchState& state)
{
    return state.ComputersTurn() ? QStringLiteral("компьютера")
                                    : QStringLiteral("игрока %1").arg(state.currentPlayer);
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
    case MatchPhase::Results:
        if (!state.active)
            return FromStd(VictoryMessage(state.currentPlayer));
        return QStringLiteral("Результаты залпа %1. Дальше: кнопка «Закончить»").arg(Shooter(state));
    }
    return {};
}
