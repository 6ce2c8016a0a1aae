// Measurements on pictures, shared by the picture tests: what a person sees
// in the sea picture (colours, direction of the streaks, smoothness) put
// into numbers.
#pragma once

#include <QImage>
#include <QRect>

#include <cmath>
#include <vector>

namespace measure {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

inline Rgb Mean(const QImage& img, QRect area)
{
    Rgb m;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = img.pixel(x, y);
            m.r += qRed(c);
            m.g += qGreen(c);
            m.b += qBlue(c);
        }
    const double n = static_cast<double>(area.width()) * area.height();
    return {m.r / n, m.g / n, m.b / n};
}

// Per-channel medians.
inline Rgb Median(const QImage& img)
{
    std::vector<int> hist[3] = {std::vector<int>(256), std::vector<int>(256), std::vector<int>(256)};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            ++hist[0][qRed(c)];
            ++hist[1][qGreen(c)];
            ++hist[2][qBlue(c)];
        }
    const long half = static_cast<long>(img.width()) * img.height() / 2;
    double out[3];
    for (int ch = 0; ch < 3; ++ch) {
        long seen = 0;
        int v = 0;
        while (seen + hist[ch][v] <= half)
            seen += hist[ch][v++];
        out[ch] = v;
    }
    return {out[0], out[1], out[2]};
}

inline double brightness(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

// The darkest and the lightest pixel by brightness.
inline std::pair<QRgb, QRgb> Extremes(const QImage& img)
{
    QRgb dark = img.pixel(0, 0), light = dark;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            if (brightness(c) < brightness(dark))
                dark = c;
            if (brightness(c) > brightness(light))
                light = c;
        }
    return {dark, light};
}

// Mean absolute difference of horizontally and vertically neighbouring
// pixels, per channel, and the largest such difference in any channel.
struct Smoothness {
    double meanG = 0, meanB = 0;
    int largest = 0;
};

inline Smoothness SmoothnessOf(const QImage& img)
{
    Smoothness s;
    long n = 0;
    auto add = [&](QRgb a, QRgb b) {
        const int dg = std::abs(qGreen(a) - qGreen(b)), db = std::abs(qBlue(a) - qBlue(b));
        const int dr = std::abs(qRed(a) - qRed(b));
        s.meanG += dg;
        s.meanB += db;
        s.largest = std::max({s.largest, dr, dg, db});
        ++n;
    };
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (x + 1 < img.width())
                add(img.pixel(x, y), img.pixel(x + 1, y));
            if (y + 1 < img.height())
                add(img.pixel(x, y), img.pixel(x, y + 1));
        }
    s.meanG /= n;
    s.meanB /= n;
    return s;
}

// The dominant direction of the picture's streaks, in degrees above the
// horizontal, rising to the right positive (image rows grow downwards).
// From the structure tensor of brightness gradients (Sobel): gradients run
// across the streaks, so the streaks lie at right angles to the mean
// gradient orientation. `coherence` (0 ... 1) tells how strongly one
// direction dominates.
struct Direction {
    double degrees = 0, coherence = 0;
};

inline Direction StreakDirection(const QImage& img)
{
    const int w = img.width(), h = img.height();
    std::vector<double> l(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            l[static_cast<std::size_t>(y) * w + x] = brightness(img.pixel(x, y));
    auto at = [&](int x, int y) { return l[static_cast<std::size_t>(y) * w + x]; };
    double jxx = 0, jyy = 0, jxy = 0;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            const double gx = (at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1))
                - (at(x - 1, y - 1) + 2 * at(x - 1, y) + at(x - 1, y + 1));
            const double gy = (at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1))
                - (at(x - 1, y - 1) + 2 * at(x, y - 1) + at(x + 1, y - 1));
            jxx += gx * gx;
            jyy += gy * gy;
            jxy += gx * gy;
        }
    const double pi = 3.14159265358979323846;
    // Orientation of the gradients, in image axes (y down).
    const double gradient = 0.5 * std::atan2(2 * jxy, jxx - jyy);
    // The streaks run across it; turn y up so that rising is positive.
    double streak = -(gradient + pi / 2) * 180 / pi;
    while (streak > 90)
        streak -= 180;
    while (streak <= -90)
        streak += 180;
    const double coherence = std::sqrt((jxx - jyy) * (jxx - jyy) + 4 * jxy * jxy) / (jxx + jyy);
    return {streak, coherence};
}

} // namespace measure
