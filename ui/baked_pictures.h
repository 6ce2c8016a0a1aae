// The pictures of the window's first drawing as pixels ready to draw, made
// from ui/assets by tools/bake-pictures when the program is built. They live
// in the program file itself: nothing to decode at start, and no private
// memory, as the pages are the file's own.
#pragma once

#include <span>

struct BakedPicture {
    const char* path; // the resource it stands for, ":/assets/sea.png"
    int width;
    int height;
    bool opaque; // QImage::Format_RGB32 if so, else Format_ARGB32_Premultiplied
    const unsigned char* pixels; // rows of width * 4 bytes, 16-byte aligned
};

std::span<const BakedPicture> BakedPictures();
