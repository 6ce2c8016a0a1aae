// What the program asks of an X server directly, where Qt does not ask it.
#pragma once

#include <QByteArray>
#include <QtGlobal>

struct xcb_connection_t;

// The application's own X connection; null off X11 or before the application exists.
xcb_connection_t* ApplicationXConnection();

// True when an X server answers at `display` (a DISPLAY value) and lets us in.
// For use before the application object exists.
bool XServerReachable(const QByteArray& display);

// Asks the X server to send a held key's repeats as presses alone, with one
// release when the key comes up, on the application's own connection. Not
// waited for: the window need not wait a round trip to map. Does nothing off X11.
void AskForDetectableAutoRepeat();

class QWindow;

// Asks the window manager for a title bar with no buttons at all, and no
// function but moving: Qt's own hint for such a window leaves the decorations
// to the window manager, and some then show every button. Does nothing off X11.
void RequestTitleOnly(QWindow* window);
