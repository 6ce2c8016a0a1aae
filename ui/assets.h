// The pictures compiled into the program, as the widgets want them.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// A picture from the compiled-in assets, its @2x drawing on a high-density screen.
QPixmap LoadPicture(const QString& path);

// The window icon in the sizes a desktop draws a window's icon at, 16 to 64.
QIcon WindowIcon();
