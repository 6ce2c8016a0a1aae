// The keys the main window acts on, whatever the keyboard's layout calls
// them, with the name a screen reader gives each; and which of their presses
// and releases act: the arrows at once and on every repeat, the others once,
// as they come up, and only after this window saw them go down.
#pragma once

#include <QSet>
#include <QString>

#include <functional>

class QKeyEvent;

enum class WindowKey { None, Exit, Rules, OnePlayer, TwoPlayers, Enter, Space, Turn, Up, Down, Left, Right, AnotherMatch };

// The window key of a key event: R by its place on the keyboard, whatever
// letter the layout puts there (К on a Russian one). Enter, Space, R and the
// arrows with Ctrl, Alt or Meta held are none: a desktop keeps those for itself.
WindowKey KeyOf(const QKeyEvent& event);
bool IsArrow(WindowKey key);
// The arrows, Space and R work the board, and are not the board's while a
// side button has the keyboard: the arrows and Space are the button's then.
bool IsBoardKey(WindowKey key);

// What a screen reader calls the key, in the game's Russian ("пробел",
// "R (К)"); the arrows go by one name together, "стрелки".
QString SpokenName(WindowKey key);

class KeyMap {
public:
    // Asks the X server whether a key is still down (x11.h).
    KeyMap();

    // A press that reached the window; `boardHasKeys` says whether the board's
    // own keys are the board's now. The arrow to step at once, else None: a
    // press of another window key only counts towards its release. A press
    // that is none of the window's is ignored, and goes on to the parent.
    WindowKey Press(QKeyEvent* event, bool boardHasKeys);
    // A release that reached the window: the key that acts now, or None for a
    // release whose press this window never saw (the Esc that closed a box),
    // for a repeat's, and while the key is in fact still down.
    WindowKey Release(QKeyEvent* event);
    // The keys pressed so far will not act as they come up: a box or dialog
    // takes the keyboard, or the window loses it.
    void Forget();

    // Whether the key of a release is still held, as the window system says;
    // tests stand in for an X server that sends repeats unmarked.
    void SetKeyStillDownProbe(std::function<bool(const QKeyEvent&)> probe);

private:
    QSet<int> pressed_; // WindowKey values
    std::function<bool(const QKeyEvent&)> keyStillDown_;
};
