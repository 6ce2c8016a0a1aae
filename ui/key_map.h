// The keys the main window acts on, whatever the keyboard's layout calls
// them, with the name a screen reader gives each; and which of their presses
// and releases act: the arrows at once and on every repeat, the others once,
// as they come up, and only after this window saw them go down.
#pragma once

#include <QSet>
#include <QString>

#include "spoken.h" // KeyNames

class QKeyEvent;

enum class WindowKey {
    None,
    Exit,
    Rules,
    OnePlayer,
    TwoPlayers,
    Enter,
    Space,
    Turn,
    Up,
    Down,
    Left,
    Right,
    // The grid keys of a screen reader's user: Home and End to the row's
    // ends, Page Up and Page Down to the column's, Ctrl+Home to А1.
    RowStart,
    RowEnd,
    ColumnTop,
    ColumnBottom,
    FirstCell,
    // F4 and F6: the last salvo heard again, and where the match stands.
    LastSalvo,
    Standing,
    // F7 and F9: our fleet in words, and the sea shot at; F8 and F10 take
    // the cursor to the next ship and the next hit, with Shift the previous.
    Fleet,
    NextShip,
    PreviousShip,
    Sea,
    NextHit,
    PreviousHit,
    // F5 after a won network match: another with the same opponent.
    AnotherMatch,
};

// The window key of a key event: R by its place on the keyboard, whatever
// letter the layout puts there (К on a Russian one). Enter, Space, R and the
// arrows with Ctrl, Alt or Meta held are none: a desktop keeps those for
// itself; so are F7 to F10 with them (Alt+F7 and Alt+F8 move and size windows).
WindowKey KeyOf(const QKeyEvent& event);
bool IsArrow(WindowKey key);
// The keys that move the board's cursor: the arrows, the grid keys, and the
// keys from ship to ship and from hit to hit.
bool IsCursorKey(WindowKey key);
// The cursor's keys, Space and R work the board, and are not the board's while a
// side button has the keyboard: the arrows and Space are the button's then.
bool IsBoardKey(WindowKey key);

// What a screen reader calls the key, in the game's Russian ("пробел",
// "К (эр)", "эф 2"); the arrows go by one name together, "стрелки". Latin
// letters would be spelt out, or read in a Russian voice's guess at English.
QString SpokenName(WindowKey key);

// The names the game's sentences give the window's keys: as spoken, and F5
// as a message prints it.
KeyNames GameKeyNames();

class KeyMap {
public:
    // Asks the X server for a held key's repeats without releases (x11.h).
    KeyMap();

    // A press that reached the window; `boardHasKeys` says whether the board's
    // own keys are the board's now. The cursor's key to act at once, else
    // None: a press of another window key only counts towards its release. A press
    // that is none of the window's is ignored, and goes on to the parent.
    WindowKey Press(QKeyEvent* event, bool boardHasKeys);
    // A release that reached the window: the key that acts now, or None for a
    // release whose press this window never saw (the Esc that closed a box)
    // and for a repeat's.
    WindowKey Release(QKeyEvent* event);
    // The keys pressed so far will not act as they come up: a box or dialog
    // takes the keyboard, or the window loses it.
    void Forget();

private:
    QSet<int> pressed_; // WindowKey values
};
