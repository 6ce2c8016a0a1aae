#include "board_description.h"

#include "key_map.h"
#include "texts.h"
#include "to_qstring.h"

namespace {

QString Shooter(const MatchState& state)
{
    return ToQString(ShooterOf(state.currentPlayer, state.ComputersTurn()));
}

// The keys, as each phase offers them, by the names the key map gives them.
QString NewMatchKeys()
{
    return QStringLiteral("Новая партия: кнопка «Один игрок» или «Два игрока», клавиша %1 или %2")
        .arg(SpokenName(WindowKey::OnePlayer), SpokenName(WindowKey::TwoPlayers));
}

QString AnotherMatchKeys()
{
    return QStringLiteral("Ещё партия с тем же соперником: клавиша ") + SpokenName(WindowKey::AnotherMatch);
}

QString MessageKeys()
{
    return QStringLiteral("Дальше: ") + SpokenName(WindowKey::Enter);
}

QString PlacingKeys()
{
    return QStringLiteral("Клавиши: %1 - курсор, %2 - взять или поставить корабль, %3 - повернуть, "
                          "%4 - вернуть корабль на место")
        .arg(SpokenName(WindowKey::Up), SpokenName(WindowKey::Space), SpokenName(WindowKey::Turn),
             SpokenName(WindowKey::Exit));
}

QString AimingKeys()
{
    return QStringLiteral("Клавиши: %1 - курсор, %2 - пометить или снять отметку")
        .arg(SpokenName(WindowKey::Up), SpokenName(WindowKey::Space));
}

// At the head of a sentence.
QString ViewKeys()
{
    const QString arrows = SpokenName(WindowKey::Up);
    return arrows.left(1).toUpper() + arrows.mid(1) + QStringLiteral(" - курсор по полю");
}

// How a phase's "Закончить" is pressed.
QString FinishKeys()
{
    return QStringLiteral("кнопка «Закончить» или ") + SpokenName(WindowKey::Enter);
}

const QString ColumnLetters = QStringLiteral("АБВГДЕЖЗИКЛМНОПРСТУФ");

// A network match waiting for the opponent: the message where one stands,
// else what is in view and what comes next.
QString WaitingDescription(const MatchState& state)
{
    switch (state.awaited) {
    case Awaited::Answer:
        return QStringLiteral("Залп игрока %1 отправлен. Ждём ответа соперника").arg(state.localPlayer);
    case Awaited::Pass:
        return QStringLiteral("Ваш флот после залпа соперника. %1. Ждём, пока соперник передаст ход").arg(ViewKeys());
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
        return QStringLiteral("Заставка. ") + NewMatchKeys();
    case MatchPhase::Message:
        return ToQString(state.message) + QStringLiteral(". ") + MessageKeys();
    case MatchPhase::Placing:
        return QStringLiteral("Игрок %1 расставляет корабли. %2. %3. Готово: %4")
            .arg(state.currentPlayer)
            .arg(ToQString(HintPlacing), PlacingKeys(), FinishKeys());
    case MatchPhase::Aiming:
        if (state.ComputersTurn())
            return QStringLiteral("Стреляет компьютер. Осталось выстрелов: %1. %2")
                .arg(state.shotsLeft)
                .arg(ViewKeys());
        return QStringLiteral("Стреляет игрок %1. Осталось выстрелов: %2. %3. %4. Залп: %5")
            .arg(state.currentPlayer)
            .arg(state.shotsLeft)
            .arg(ToQString(HintAiming), AimingKeys(), FinishKeys());
    case MatchPhase::Waiting:
        return WaitingDescription(state);
    case MatchPhase::Results:
        if (!state.active && state.anotherMatchPossible)
            return ToQString(state.message) + QStringLiteral(". ") + AnotherMatchKeys() + QStringLiteral(". ") +
                   NewMatchKeys();
        if (!state.active)
            return ToQString(VictoryMessage(state.currentPlayer)) + QStringLiteral(". ") + NewMatchKeys();
        return QStringLiteral("Результаты залпа %1. %2. Дальше: %3").arg(Shooter(state), ViewKeys(), FinishKeys());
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
