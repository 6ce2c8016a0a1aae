// The look every window of the game shares: its colours, its font and its
// 1-pixel bevels.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

class QPainter;

inline const QColor FormColor{126, 170, 250}; // #7EAAFA, the windows' background
inline const QColor FieldColor{136, 186, 247}; // text fields of the dialogs

// The window font: "MS Sans Serif" where it exists, else the sans face with
// Cyrillic letters nearest to it in width, characters 11 pixels high.
QFont AppFont(bool bold = false);

enum class Bevel { None, Raised, Lowered };

// One 1-pixel frame on the edge of `rect`: light on top and left for a raised
// bevel, dark there for a lowered one.
void DrawBevel(QPainter& painter, QRect rect, Bevel bevel);

// The etched frame of a group box on the edge of `rect`: a dark grey line
// and a white one offset by a pixel down and right.
void DrawEtchedFrame(QPainter& painter, QRect rect);
