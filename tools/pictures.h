// The game's pictures, drawn by code: the sea, the four cell images, the
// window icon (also as SVG), the about picture and a contact sheet for review. Every
// picture is a pure function of its arguments (no clock, no shared random
// state), so a second run gives the same pixels; the picture tests rely on it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

#include "board_painter.h"
#include "fleet.h"

namespace pictures {

// The four cell images, in the order of the cell codes: deck, hit, mark, miss.
enum class CellImage { Deck, Hit, Mark, Miss };

inline constexpr int SeaSize = BoardCells * CellSize; // pixels at scale 1: a piece for every cell
inline constexpr int AboutWidth = 89;
inline constexpr int AboutHeight = 111;

// The sea picture at scale 1 (400 x 400) or 2 (800 x 800), RGB888.
QImage Sea(int scale);
// One cell image at scale 1 (20 x 20) or 2 (40 x 40), RGB888.
QImage CellPicture(CellImage which, int scale);
// The window icon at size x size pixels, indexed, two colours.
QImage Icon(int size);
// The same icon as scalable outlines, for desktops that draw it at any size.
// Not compiled into the program: it is installed beside the PNG icons.
QByteArray IconSvg();
inline constexpr const char* IconSvgName = "icon.svg"; // inside ui/assets
// The about dialog's picture at scale 1 (89 x 111) or 2 (178 x 222), RGB888
// (written as a JPEG).
QImage AboutPicture(int scale);

// Colour of the sea palette for a level 0 (darkest) ... 1 (lightest).
QRgb SeaColour(double level);

struct Asset {
    QString name;  // file name inside ui/assets, e.g. "sea@2x.png"
    QImage image;
};
// Every picture that goes into the resources, in a fixed order.
std::vector<Asset> Assets();

// JPEG quality of about.jpg and about@2x.jpg; the compare test encodes with the same.
inline constexpr int AboutJpegQuality = 90;

// Writes every asset into dir (which must exist); false on a write error.
bool WriteAssets(const std::vector<Asset>& all, const QString& dir);

// Every picture at 1x and 4x, and the start picture painted as the window paints it.
QImage ContactSheet(const std::vector<Asset>& all, const CellGrid& splash);

} // namespace pictures
