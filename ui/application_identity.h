// Who the program is to the desktop, whichever window it shows: the names a
// window manager and a software centre know it by, and the icon of all its
// windows. The program claims them as it starts, not its main window.
#pragma once

class QWidget;

// Names the application now and gives it its icon as `mainWindow` first
// shows; call it before the window is shown.
void ClaimApplicationIdentity(QWidget& mainWindow);
