#include "board_description.h"

#include "texts.h"
#include "to_qstring.h"

namespace {

QString Shooter(const MatchState& state)
{
    return ToQString(ShooterOf(state.currentPlayer, state.ComputersTurn()));
}

// The keys, as each phase offers them.
const QString NewMatchKeys = QStringLiteral("Новая партия: кнопка «Один игрок» или «Два игрока», клавиша F2 или F3");
const QString MessageKeys = QStringLiteral("Дальше: Enter");
const QString PlacingKeys = QStringLiteral(
    "Клавиши: стрелки - курсор, пробел - взять или поставить корабль, R (К) - повернуть, Esc - вернуть корабль на место");
const QString AimingKeys = QStringLiteral("Клавиши: стрелки - курсор, пробел - пометить или снять отметку");
const QString ViewKeys = QStringLiteral("Стрелки - курсор по полю");

const QString ColumnLetters = QStringLiteral("АБВГДЕЖЗИКЛМНОПРСТУФ");

// A network match waiting for the opponent: the message where one stands,
// else what is in view and what comes next.
QString WaitingDescription(const MatchState& state)
{
    switch (state.awaited) {
    case Awaited::Answer:
        return QStringLiteral("Залп игрока %1 отправлен. Ждём ответа соперника").arg(state.localPlayer);
    case Awaited::Pass:
        return QStringLiteral("Ваш флот после залпа соперника. %1. Ждём, пока соперник передаст ход").arg(ViewKeys);
    case Awaited::Verdict:
        return QStringLiteral("Все корабли одной стороны потоплены. Ждём, пока соперник покажет свой флот");
    case Awaited::Fleet:
    case Awaited::Salvo:
    case Awaited::Nothing:
        break;
    }
    return ToQString(state.message);
}

} // namespace

QString BoardDescription(const MatchState& state)
{
    switch (state.phase) {
    case MatchPhase::Idle:
        return QStringLiteral("Заставка. ") + NewMatchKeys;
    case MatchPhase::Message:
        return ToQString(state.message) + QStringLiteral(". ") + MessageKeys;
    case MatchPhase::Placing:
        return QStringLiteral("Игрок %1 расставляет корабли. %2. %3. Готово: кнопка «Закончить» или Enter")
            .arg(state.currentPlayer)
            .arg(ToQString(HintPlacing), PlacingKeys);
    case MatchPhase::Aiming:
        if (state.ComputersTurn())
            return QStringLiteral("Стреляет компьютер. Осталось выстрелов: %1. %2").arg(state.shotsLeft).arg(ViewKeys);
        return QStringLiteral("Стреляет игрок %1. Осталось выстрелов: %2. %3. %4. Залп: кнопка «Закончить» или Enter")
            .arg(state.currentPlayer)
            .arg(state.shotsLeft)
            .arg(ToQString(HintAiming), AimingKeys);
    case MatchPhase::Waiting:
        return WaitingDescription(state);
    case MatchPhase::Results:
        if (!state.active)
            return ToQString(VictoryMessage(state.currentPlayer)) + QStringLiteral(". ") + NewMatchKeys;
        return QStringLiteral("Результаты залпа %1. %2. Дальше: кнопка «Закончить» или Enter").arg(Shooter(state), ViewKeys);
    }
    return {};
}

QString CellCoordinates(Cell cell)
{
    if (!InsideGrid(cell.x, cell.y))
        return {};
    return ColumnLetters.at(cell.x) + QString::number(cell.y + 1);
}

QString CellName(const Game& game, Cell cell)
{
    const QString name = CellCoordinates(cell);
    if (name.isEmpty() || !game.CursorWorks())
        return name;
    const MatchState& state = game.State();
    const std::uint8_t code = state.view[cell.x][cell.y];
    QString what;
    if (state.phase == MatchPhase::Placing) {
        const HeldShip& held = game.Input().held;
        const bool ofHeldShip =
            held.active && ShipAt(cell.x, cell.y, state.boards[state.currentPlayer]) == held.ship;
        what = code == CellWater ? QStringLiteral("вода")
               : ofHeldShip      ? QStringLiteral("палуба взятого корабля")
                                 : QStringLiteral("палуба");
    } else {
        switch (code) {
        case CellWater:
            what = QStringLiteral("вода");
            break;
        case CellMark:
            what = QStringLiteral("отмечено");
            break;
        case CellHit:
            what = QStringLiteral("попадание");
            break;
        case CellMiss:
            what = QStringLiteral("промах");
            break;
        case CellDeck:
            what = QStringLiteral("палуба");
            break;
        default:
            break;
        }
    }
    return what.isEmpty() ? name : name + QStringLiteral(", ") + what;
}
