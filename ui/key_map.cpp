#include "key_map.h"

#include <QKeyEvent>

#include "x11.h"

namespace {

// The R key's place on the keyboard: evdev's 19, which X11 and Wayland
// report 8 higher. A Russian layout gives К on it.
constexpr quint32 PhysicalRKey = 27;
constexpr int CyrillicKa = 0x041A; // К, as Qt names the key where no native code comes along

// Keys that a desktop keeps for itself with these held are not the board's.
bool WithCommandModifier(const QKeyEvent& event)
{
    return event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// The keys that say in words what a sighted player takes in at a glance, F7
// to F10, alone or with Shift, which goes back where F8 and F10 go on.
WindowKey GlanceKeyOf(const QKeyEvent& event)
{
    if (WithCommandModifier(event))
        return WindowKey::None;
    const bool back = event.modifiers().testFlag(Qt::ShiftModifier);
    switch (event.key()) {
    case Qt::Key_F7:
        return WindowKey::Fleet;
    case Qt::Key_F8:
        return back ? WindowKey::PreviousShip : WindowKey::NextShip;
    case Qt::Key_F9:
        return WindowKey::Sea;
    case Qt::Key_F10:
        return back ? WindowKey::PreviousHit : WindowKey::NextHit;
    default:
        return WindowKey::None;
    }
}

} // namespace

WindowKey KeyOf(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Escape:
        return WindowKey::Exit;
    case Qt::Key_F1:
        return WindowKey::Rules;
    case Qt::Key_F2:
        return WindowKey::OnePlayer;
    case Qt::Key_F3:
        return WindowKey::TwoPlayers;
    case Qt::Key_F5:
        return WindowKey::AnotherMatch;
    case Qt::Key_F4:
        return WindowKey::LastSalvo;
    case Qt::Key_F6:
        return WindowKey::Standing;
    default:
        break;
    }
    if (const WindowKey key = GlanceKeyOf(event); key != WindowKey::None)
        return key;
    if (event.key() == Qt::Key_Home && event.modifiers().testFlag(Qt::ControlModifier) &&
        !(event.modifiers() & (Qt::AltModifier | Qt::MetaModifier)))
        return WindowKey::FirstCell;
    if (WithCommandModifier(event))
        return WindowKey::None;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return WindowKey::Enter;
    case Qt::Key_Space:
        return WindowKey::Space;
    case Qt::Key_Up:
        return WindowKey::Up;
    case Qt::Key_Down:
        return WindowKey::Down;
    case Qt::Key_Left:
        return WindowKey::Left;
    case Qt::Key_Right:
        return WindowKey::Right;
    case Qt::Key_Home:
        return WindowKey::RowStart;
    case Qt::Key_End:
        return WindowKey::RowEnd;
    case Qt::Key_PageUp:
        return WindowKey::ColumnTop;
    case Qt::Key_PageDown:
        return WindowKey::ColumnBottom;
    default:
        break;
    }
    // R by its place, whatever letter the layout puts there; by its letter,
    // Latin or Cyrillic, where the platform gives no place (offscreen).
    if (event.nativeScanCode() != 0)
        return event.nativeScanCode() == PhysicalRKey ? WindowKey::Turn : WindowKey::None;
    return event.key() == Qt::Key_R || event.key() == CyrillicKa ? WindowKey::Turn : WindowKey::None;
}

bool IsArrow(WindowKey key)
{
    return key == WindowKey::Up || key == WindowKey::Down || key == WindowKey::Left || key == WindowKey::Right;
}

bool IsCursorKey(WindowKey key)
{
    return IsArrow(key) || key == WindowKey::RowStart || key == WindowKey::RowEnd || key == WindowKey::ColumnTop ||
           key == WindowKey::ColumnBottom || key == WindowKey::FirstCell || key == WindowKey::NextShip ||
           key == WindowKey::PreviousShip || key == WindowKey::NextHit || key == WindowKey::PreviousHit;
}

bool IsBoardKey(WindowKey key)
{
    return IsCursorKey(key) || key == WindowKey::Space || key == WindowKey::Turn;
}

QString SpokenName(WindowKey key)
{
    switch (key) {
    case WindowKey::Exit:
        return QStringLiteral("Эскейп");
    case WindowKey::Rules:
        return QStringLiteral("эф 1");
    case WindowKey::OnePlayer:
        return QStringLiteral("эф 2");
    case WindowKey::TwoPlayers:
        return QStringLiteral("эф 3");
    case WindowKey::LastSalvo:
        return QStringLiteral("эф 4");
    case WindowKey::Standing:
        return QStringLiteral("эф 6");
    case WindowKey::AnotherMatch:
        return QStringLiteral("эф 5");
    case WindowKey::Fleet:
        return QStringLiteral("эф 7");
    case WindowKey::NextShip:
        return QStringLiteral("эф 8");
    case WindowKey::PreviousShip:
        return QStringLiteral("Шифт эф 8");
    case WindowKey::Sea:
        return QStringLiteral("эф 9");
    case WindowKey::NextHit:
        return QStringLiteral("эф 10");
    case WindowKey::PreviousHit:
        return QStringLiteral("Шифт эф 10");
    case WindowKey::Enter:
        return QStringLiteral("Ввод");
    case WindowKey::Space:
        return QStringLiteral("пробел");
    case WindowKey::Turn:
        return QStringLiteral("К (эр)");
    case WindowKey::RowStart:
        return QStringLiteral("Хоум");
    case WindowKey::RowEnd:
        return QStringLiteral("Энд");
    case WindowKey::ColumnTop:
        return QStringLiteral("Пейдж ап");
    case WindowKey::ColumnBottom:
        return QStringLiteral("Пейдж даун");
    case WindowKey::FirstCell:
        return QStringLiteral("Контрол Хоум");
    case WindowKey::Up:
    case WindowKey::Down:
    case WindowKey::Left:
    case WindowKey::Right:
        return QStringLiteral("стрелки");
    case WindowKey::None:
        break;
    }
    return {};
}

KeyMap::KeyMap()
{
    AskForDetectableAutoRepeat();
}

WindowKey KeyMap::Press(QKeyEvent* event, bool boardHasKeys)
{
    const WindowKey key = KeyOf(*event);
    if (key == WindowKey::None || (IsBoardKey(key) && !boardHasKeys)) {
        event->ignore();
        return WindowKey::None;
    }
    // The cursor's keys act at once and on every repeat, so that a held arrow runs.
    if (IsCursorKey(key))
        return key;
    if (!event->isAutoRepeat())
        pressed_.insert(int(key));
    return WindowKey::None;
}

WindowKey KeyMap::Release(QKeyEvent* event)
{
    const WindowKey key = KeyOf(*event);
    // Holding a key sends repeated presses, and where the X server does not
    // grant repeats without releases, releases marked as repeats between
    // them: only the last, real release counts.
    if (event->isAutoRepeat() || !pressed_.contains(int(key))) {
        event->ignore();
        return WindowKey::None;
    }
    pressed_.remove(int(key));
    return key;
}

void KeyMap::Forget()
{
    pressed_.clear();
}

KeyNames GameKeyNames()
{
    const auto name = [](WindowKey key) { return SpokenName(key).toStdString(); };
    KeyNames keys;
    keys.arrows = name(WindowKey::Up);
    keys.space = name(WindowKey::Space);
    keys.turn = name(WindowKey::Turn);
    keys.enter = name(WindowKey::Enter);
    keys.escape = name(WindowKey::Exit);
    keys.onePlayer = name(WindowKey::OnePlayer);
    keys.twoPlayers = name(WindowKey::TwoPlayers);
    keys.lastSalvo = name(WindowKey::LastSalvo);
    keys.standing = name(WindowKey::Standing);
    keys.anotherMatch = name(WindowKey::AnotherMatch);
    keys.fleet = name(WindowKey::Fleet);
    keys.nextShip = name(WindowKey::NextShip);
    keys.previousShip = name(WindowKey::PreviousShip);
    keys.sea = name(WindowKey::Sea);
    keys.nextHit = name(WindowKey::NextHit);
    keys.previousHit = name(WindowKey::PreviousHit);
    keys.anotherMatchLabel = "F5";
    return keys;
}
