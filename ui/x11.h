// What the program asks of an X server directly, where Qt does not ask it.
#pragma once

#include <QByteArray>
#include <QtGlobal>

// True when an X server answers at `display` (a DISPLAY value) and lets us in.
// For use before the application object exists.
bool XServerReachable(const QByteArray& display);

// True when the application's X server holds the key of X keycode `keycode`
// down right now; false off X11. The answer comes after every event the
// server has sent so far, the press that follows a repeat's release included.
bool XKeyIsDown(quint32 keycode);

class QWindow;

// Asks the window manager for a title bar with no buttons at all, and no
// function but moving: Qt's own hint for such a window leaves the decorations
// to the window manager, and some then show every button. Does nothing off X11.
void RequestTitleOnly(QWindow* window);
