#include "board_description.h"

#include "key_map.h"
#include "spoken.h"
#include "texts.h"
#include "to_qstring.h"

namespace {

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
                          "%4 - вернуть корабль на место, %5 - сводка")
        .arg(SpokenName(WindowKey::Up), SpokenName(WindowKey::Space), SpokenName(WindowKey::Turn),
             SpokenName(WindowKey::Exit), SpokenName(WindowKey::Standing));
}

QString AimingKeys()
{
    return QStringLiteral("Клавиши: %1 - курсор, %2 - пометить или снять отметку, %3 - последний залп, %4 - сводка")
        .arg(SpokenName(WindowKey::Up), SpokenName(WindowKey::Space), SpokenName(WindowKey::LastSalvo),
             SpokenName(WindowKey::Standing));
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

QString Phase(const MatchState& state)
{
    return ToQString(PhaseLine(state));
}

// A network match waiting for the opponent: the message where one stands,
// else what is in view and what comes next.
QString WaitingDescription(const MatchState& state)
{
    // The keys before the wait: what can be done now comes first.
    if (state.awaited == Awaited::Pass)
        return QStringLiteral("Ваш флот после залпа соперника. %1. Ждём, пока соперник передаст ход").arg(ViewKeys());
    return Phase(state);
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
        return QStringLiteral("%1. %2. %3. Готово: %4")
            .arg(Phase(state), ToQString(HintPlacing), PlacingKeys(), FinishKeys());
    case MatchPhase::Aiming:
        if (state.ComputersTurn())
            return Phase(state) + QStringLiteral(". ") + ViewKeys();
        return QStringLiteral("%1. %2. %3. Залп: %4").arg(Phase(state), ToQString(HintAiming), AimingKeys(), FinishKeys());
    case MatchPhase::Waiting:
        return WaitingDescription(state);
    case MatchPhase::Results:
        if (!state.active && state.anotherMatchPossible)
            return ToQString(state.message) + QStringLiteral(". ") + AnotherMatchKeys() + QStringLiteral(". ") +
                   NewMatchKeys();
        if (!state.active)
            return Phase(state) + QStringLiteral(". ") + NewMatchKeys();
        return QStringLiteral("%1. %2. Дальше: %3").arg(Phase(state), ViewKeys(), FinishKeys());
    }
    return {};
}

QString PhaseAnnouncement(const MatchState& state)
{
    switch (state.phase) {
    case MatchPhase::Placing:
    case MatchPhase::Aiming:
        return Phase(state);
    case MatchPhase::Results:
        // The victory's message is heard as it appears; then how to go on.
        return state.active ? QString() : NewMatchKeys();
    case MatchPhase::Waiting:
        // Waiting for a fleet or a salvo, a message says so.
        return state.awaited == Awaited::Fleet || state.awaited == Awaited::Salvo ? QString() : Phase(state);
    case MatchPhase::Idle:
    case MatchPhase::Message: // the message is heard as it appears
        break;
    }
    return {};
}

QString CellCoordinates(Cell cell)
{
    return ToQString(CoordinatesOf(cell));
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
