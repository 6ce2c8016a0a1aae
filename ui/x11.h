// What the program asks of an X server directly, before Qt is started.
#pragma once

#include <QByteArray>

// True when an X server answers at `display` (a DISPLAY value) and lets us in.
bool XServerReachable(const QByteArray& display);
