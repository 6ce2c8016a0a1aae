// The pictures of the window's first showing as pixels ready to draw, made
// from ui/assets by tools/bake-pictures when the program is built. They live
// in the program file itself: nothing to decode at start, and no private
// memory, as the pages are the file's own.
#pragma once

#include <QImage>

#include <span>

struct BakedPicture {
    const char* path; // the resource it stands for, ":/assets/sea.png"
    int width;
    int height;
    qsizetype bytesPerLine; // a multiple of 4, as QImage wants its rows
    QImage::Format format; // as QPixmap holds the decoded file on a 32-bit screen
    std::span<const QRgb> colours; // the colour table of an indexed picture
    const uchar* pixels; // 16-byte aligned
};

std::span<const BakedPicture> BakedPictures();
