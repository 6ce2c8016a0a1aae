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
    default:
        break;
    }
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

bool IsBoardKey(WindowKey key)
{
    return IsArrow(key) || key == WindowKey::Space || key == WindowKey::Turn;
}

QString SpokenName(WindowKey key)
{
    switch (key) {
    case WindowKey::Exit:
        return QStringLiteral("Esc");
    case WindowKey::Rules:
        return QStringLiteral("F1");
    case WindowKey::OnePlayer:
        return QStringLiteral("F2");
    case WindowKey::TwoPlayers:
        return QStringLiteral("F3");
    case WindowKey::AnotherMatch:
        return QStringLiteral("F5");
    case WindowKey::Enter:
        return QStringLiteral("Enter");
    case WindowKey::Space:
        return QStringLiteral("пробел");
    case WindowKey::Turn:
        return QStringLiteral("R (К)");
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
    : keyStillDown_([](const QKeyEvent& event) { return XKeyIsDown(event.nativeScanCode()); })
{
}

WindowKey KeyMap::Press(QKeyEvent* event, bool boardHasKeys)
{
    const WindowKey key = KeyOf(*event);
    if (key == WindowKey::None || (IsBoardKey(key) && !boardHasKeys)) {
        event->ignore();
        return WindowKey::None;
    }
    // The arrows act at once and on every repeat, so that a held arrow runs.
    if (IsArrow(key))
        return key;
    if (!event->isAutoRepeat())
        pressed_.insert(int(key));
    return WindowKey::None;
}

WindowKey KeyMap::Release(QKeyEvent* event)
{
    const WindowKey key = KeyOf(*event);
    // Holding a key sends repeated presses and releases; only the last, real release counts.
    if (event->isAutoRepeat() || !pressed_.contains(int(key))) {
        event->ignore();
        return WindowKey::None;
    }
    // Not every X server marks its repeats, and Qt marks them only when the
    // press has already arrived: a release while the key is still down is one.
    if (keyStillDown_(*event))
        return WindowKey::None;
    pressed_.remove(int(key));
    return key;
}

void KeyMap::Forget()
{
    pressed_.clear();
}

void KeyMap::SetKeyStillDownProbe(std::function<bool(const QKeyEvent&)> probe)
{
    keyStillDown_ = std::move(probe);
}
