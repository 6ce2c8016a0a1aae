#include "pictures.h"

#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QPointF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

namespace pictures {
namespace {

constexpr double Pi = 3.14159265358979323846;

// ---------------------------------------------------------------- noise ----
// Noise hashed from the lattice point and a seed: the same numbers on every
// machine, no generator state at all.

std::uint32_t Hash3(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Gradient noise: a unit gradient at each lattice point, one of 16 fixed
// directions chosen by the hash, blended with a quintic fade. Smoother
// contours than value noise, with no bias along the axes.
double GradientDot(std::int32_t ix, std::int32_t iy, double dx, double dy, std::uint32_t seed)
{
    static constexpr double C1 = 0.92387953251128674, S1 = 0.38268343236508978, R = 0.70710678118654752;
    static constexpr double Gx[16] = {1, C1, R, S1, 0, -S1, -R, -C1, -1, -C1, -R, -S1, 0, S1, R, C1};
    static constexpr double Gy[16] = {0, S1, R, C1, 1, C1, R, S1, 0, -S1, -R, -C1, -1, -C1, -R, -S1};
    const std::uint32_t k = Hash3(ix, iy, seed) >> 28;
    return Gx[k] * dx + Gy[k] * dy;
}

double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// About -1 ... 1.
double GradientNoise(double x, double y, std::uint32_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    const double dx = x - fx, dy = y - fy;
    const double tx = fade(dx), ty = fade(dy);
    const double a = GradientDot(ix, iy, dx, dy, seed), b = GradientDot(ix + 1, iy, dx - 1, dy, seed);
    const double c = GradientDot(ix, iy + 1, dx, dy - 1, seed), d = GradientDot(ix + 1, iy + 1, dx - 1, dy - 1, seed);
    const double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return 1.4 * (top + (bottom - top) * ty);
}

// Fractal sum of octaves, about -1 ... 1.
double FractalNoise(double x, double y, std::uint32_t seed, int octaves)
{
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * GradientNoise(x, y, seed + 101u * static_cast<std::uint32_t>(o));
        norm += amp;
        amp *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    return sum / norm;
}

// Separable Gaussian blur with clamped edges.
void Blur(std::vector<double>& f, int w, int h, double sigma)
{
    const int r = static_cast<int>(std::ceil(sigma * 3));
    std::vector<double> k(2 * r + 1);
    double sum = 0;
    for (int i = -r; i <= r; ++i) {
        k[i + r] = std::exp(-0.5 * i * i / (sigma * sigma));
        sum += k[i + r];
    }
    for (auto& v : k)
        v /= sum;
    std::vector<double> tmp(f.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int i = -r; i <= r; ++i)
                s += k[i + r] * f[y * w + std::clamp(x + i, 0, w - 1)];
            tmp[y * w + x] = s;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int i = -r; i <= r; ++i)
                s += k[i + r] * tmp[std::clamp(y + i, 0, h - 1) * w + x];
            f[y * w + x] = s;
        }
}

int Round8(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }

QRgb Mix(QRgb a, QRgb b, double t)
{
    return qRgb(Round8(qRed(a) + (qRed(b) - qRed(a)) * t), Round8(qGreen(a) + (qGreen(b) - qGreen(a)) * t),
                Round8(qBlue(a) + (qBlue(b) - qBlue(a)) * t));
}

// ------------------------------------------------------------------ sea ----

// The streaks rise from left to right at this angle (image y points down).
// The warp below tilts what the gradients measure by about two degrees more,
// to some 28.5: inside the 25 ... 30 degrees the sea must show.
constexpr double StreakDegrees = 26.5;

// The light, calm patch round tile 1, which the side picture shows: 1 at
// its middle, fading out over some 50 pixels.
double CalmAt(double x, double y)
{
    const double dx = x - 30, dy = y - 10;
    return std::exp(-(dx * dx + dy * dy) / (2 * 24.0 * 24.0));
}

// The water's height at (x, y) in 1x pixel units, before the patch is lifted.
double SeaField(double x, double y)
{
    const double th = StreakDegrees * Pi / 180;
    // Warp the plane a little so that the streaks wander instead of ruling lines.
    const double wx = x + 16 * FractalNoise(x / 150, y / 150, 11, 2);
    const double wy = y + 12 * FractalNoise(x / 130 + 7.3, y / 130 + 1.9, 12, 2);
    const double along = wx * std::cos(th) - wy * std::sin(th);
    const double across = wx * std::sin(th) + wy * std::cos(th);

    // Wave troughs: where a noise stretched along the streaks crosses zero.
    const double t = FractalNoise(along / 120, across / 27, 21, 3);
    const double trough = std::exp(-(t * t) / (0.19 * 0.19));
    // Broad swell, also stretched, and large light patches.
    const double swell = FractalNoise(along / 110, across / 40, 31, 2);
    const double patch = FractalNoise(x / 220, y / 220, 41, 3);
    const double ripple = FractalNoise(along / 30, across / 9, 51, 2);
    const double waves = 0.45 * swell - 0.85 * trough + 0.12 * ripple;
    return 1.1 * patch + waves * (1 - 0.9 * CalmAt(x, y));
}

constexpr double SeaBlur = 2.0; // pixels at 1x

// A field sampled at every pixel's centre and blurred.
std::vector<double> Sampled(int scale, double (*field)(double, double))
{
    const int n = SeaSize * scale;
    std::vector<double> f(static_cast<std::size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            f[static_cast<std::size_t>(j) * n + i] = field((i + 0.5) / scale, (j + 0.5) / scale);
    Blur(f, n, n, SeaBlur * scale);
    return f;
}

struct Anchors {
    double lo, med, hi;
};

Anchors AnchorsOf(std::vector<double> f)
{
    const auto [lo, hi] = std::minmax_element(f.begin(), f.end());
    const Anchors a{*lo, 0, *hi};
    const std::size_t n = f.size();
    std::nth_element(f.begin(), f.begin() + n / 2, f.end());
    const double upper = f[n / 2];
    const double lower = *std::max_element(f.begin(), f.begin() + n / 2);
    return {a.lo, 0.5 * (lower + upper), a.hi};
}

// Maps the field onto 0 ... 1 so that its lowest value gives 0, its median
// 0.5 and its highest 1, piecewise linearly: the palette then pins the
// darkest, median and lightest colours exactly, and stays smooth.
double Normalised(double v, const Anchors& a)
{
    return v <= a.med ? 0.5 * (v - a.lo) / (a.med - a.lo) : 0.5 + 0.5 * (v - a.med) / (a.hi - a.med);
}

QImage SeaImage(const std::vector<double>& level, int n)
{
    QImage img(n, n, QImage::Format_RGB888);
    for (int j = 0; j < n; ++j) {
        uchar* line = img.scanLine(j);
        for (int i = 0; i < n; ++i) {
            const QRgb c = SeaColour(level[static_cast<std::size_t>(j) * n + i]);
            line[3 * i] = static_cast<uchar>(qRed(c));
            line[3 * i + 1] = static_cast<uchar>(qGreen(c));
            line[3 * i + 2] = static_cast<uchar>(qBlue(c));
        }
    }
    return img;
}

// --------------------------------------------------------------- cells ----
// Each cell image is a function of a point (u, v) in cell units, 0 ... 20,
// sampled at the centre of every output pixel: at scale 1 the pixels are
// exactly the fixed pixels of the cell images, at scale 2 the same shapes come out twice as
// fine (outlines two pixels, curves smoother), not blown up.

struct Rect {
    double l, t, r, b; // [l, r) x [t, b)
    bool has(double u, double v) const { return u >= l && u < r && v >= t && v < b; }
};

constexpr QRgb Black = 0xFF000000;
constexpr QRgb BorderGrey = 0xFF404040;
constexpr QRgb RingGrey = 0xFFB0B8B8;
constexpr QRgb FittingGrey = 0xFFB8B8B8;
constexpr QRgb GroundA = 0xFFD8F8F0;
constexpr QRgb GroundB = 0xFFF0F8E8;
constexpr QRgb FlameRed = 0xFFF80000;
constexpr QRgb FlameOutline = 0xFF800000;
constexpr QRgb FlameYellow = 0xFFF8F800;
constexpr QRgb MarkWhite = 0xFFF8F8F8;
constexpr QRgb MissAzure = 0xFF0098F8;

// The fitting on the deck: a head of 8 x 7 on a foot of 4 reaching row 15.
bool InFitting(double u, double v)
{
    static constexpr Rect head{6, 5, 14, 12}, foot{8, 5, 12, 16};
    return head.has(u, v) || foot.has(u, v);
}

// The foot's outline running up into the head and closing in row 8.
bool InFootLines(double u, double v)
{
    static constexpr Rect left{8, 8, 9, 12}, right{11, 8, 12, 12}, top{8, 8, 12, 9};
    return left.has(u, v) || right.has(u, v) || top.has(u, v);
}

QRgb DeckGround(double u, double v)
{
    const double m = std::clamp(0.5 + 0.9 * FractalNoise(u / 3.5, v / 3.5, 61, 2), 0.0, 1.0);
    return Mix(GroundA, GroundB, m);
}

// Border and inner ring shared by the deck and the hit deck, else 0.
QRgb TileFrame(double u, double v)
{
    if (u < 1 || v < 1 || u >= 19 || v >= 19)
        return BorderGrey;
    if (u < 2 || v < 2 || u >= 18 || v >= 18)
        return RingGrey;
    return 0;
}

QRgb DeckAt(double u, double v)
{
    if (QRgb f = TileFrame(u, v))
        return f;
    if (InFitting(u, v)) {
        const bool edge = !InFitting(u - 1, v) || !InFitting(u + 1, v) || !InFitting(u, v - 1) || !InFitting(u, v + 1);
        return edge || InFootLines(u, v) ? Black : FittingGrey;
    }
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (InFitting(u + dx, v + dy))
                return FittingGrey;
    return DeckGround(u, v);
}

// The flame: a bell 3 wide at its tip in row 3, a rounded crown, a straight
// waist and a lip flaring to 14 wide in row 14. It leans half a pixel: its
// tip sits on a pixel's centre, its base between two pixels.
bool InFlame(double u, double v)
{
    if (v < 3 || v >= 15)
        return false;
    const double t = std::clamp((v - 3.5) / 11.0, 0.0, 1.0);
    const double crown = 1 - std::pow(1 - std::min(t / 0.33, 1.0), 2);
    const double half = 1.5 + 2.6 * crown + 0.9 * t + 2.0 * std::pow(t, 4);
    const double centre = 9.5 + 0.5 * t;
    return std::abs(u - centre) < half;
}

// The yellow tongue: a point in row 7, widening to 6 in row 13.
bool InTongue(double u, double v)
{
    if (v < 7 || v >= 14)
        return false;
    const double t = std::clamp((v - 7.5) / 6.0, 0.0, 1.0);
    const double half = 0.6 + 2.4 * std::pow(t, 1.4);
    const double centre = 9.5 + 0.5 * t;
    return std::abs(u - centre) < half;
}

QRgb HitAt(double u, double v)
{
    if (QRgb f = TileFrame(u, v))
        return f;
    if (v >= 15 && v < 17)
        return DeckAt(u, v); // the stump of the foot, rows 15 and 16
    if (InFlame(u, v)) {
        const bool edge = !InFlame(u - 1, v) || !InFlame(u + 1, v) || !InFlame(u, v - 1) || !InFlame(u, v + 1);
        if (edge)
            return FlameOutline;
        return InTongue(u, v) ? FlameYellow : FlameRed;
    }
    return DeckGround(u, v);
}

QRgb MarkAt(double u, double v)
{
    if (u < 1 || v < 1 || u >= 19 || v >= 19)
        return Black;
    if (u >= 3 && u < 17 && v >= 3 && v < 17 && (std::abs(u - v) < 1.35 || std::abs(u + v - 20) < 1.35))
        return Black;
    return MarkWhite;
}

QRgb MissAt(double u, double v)
{
    // Half-width of a stroke, measured along a row: about half a pixel at the
    // corners, a pixel and a half towards the middle.
    auto half = [](double along) {
        const double fromMiddle = std::abs(along - 10) / 10; // 0 in the middle, 1 at a corner
        return 0.55 + 0.95 * std::clamp(1.25 * (1 - fromMiddle), 0.0, 1.0);
    };
    if (std::abs(u - v) < half(0.5 * (u + v)) || std::abs(u + v - 20) < half(0.5 * (u - v + 20)))
        return Black;
    return MissAzure;
}

QImage Sample(int size, double unitsPerPixel, const std::function<QRgb(double, double)>& at)
{
    QImage img(size, size, QImage::Format_RGB888);
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i)
            img.setPixel(i, j, at((i + 0.5) * unitsPerPixel, (j + 0.5) * unitsPerPixel));
    return img;
}

// ---------------------------------------------------------------- about ----

bool InPolygon(double x, double y, std::initializer_list<std::pair<double, double>> pts)
{
    bool in = false;
    const auto* p = pts.begin();
    const std::size_t n = pts.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const auto [xi, yi] = p[i];
        const auto [xj, yj] = p[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            in = !in;
    }
    return in;
}

bool InCircle(double x, double y, double cx, double cy, double r)
{
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r;
}

// ----------------------------------------------------------------- icon ----
// The icon's design in units of a 32-unit square: a dark border 2 units wide
// and two dark bands 5 units wide on light green, rising from lower left to
// upper right along u + v = 21 and u + v = 43.

constexpr QRgb IconLight = 0xFF00FF00, IconDark = 0xFF008000;
constexpr double IconUnits = 32, IconBorder = 2, IconBandWidth = 5;
constexpr double IconBands[] = {21, 43};

// The part of the square [0, side]² where low < u + v < high, as a polygon:
// the square clipped by the two half-planes in turn.
std::vector<QPointF> BandInSquare(double low, double high, double side)
{
    std::vector<QPointF> poly{{0, 0}, {side, 0}, {side, side}, {0, side}};
    const auto clip = [&poly](const std::function<double(QPointF)>& inside) {
        std::vector<QPointF> out;
        for (std::size_t k = 0; k < poly.size(); ++k) {
            const QPointF a = poly[k], b = poly[(k + 1) % poly.size()];
            const double fa = inside(a), fb = inside(b);
            if (fa >= 0)
                out.push_back(a);
            if ((fa >= 0) != (fb >= 0))
                out.push_back(a + (b - a) * (fa / (fa - fb)));
        }
        poly = out;
    };
    clip([low](QPointF p) { return p.x() + p.y() - low; });
    clip([high](QPointF p) { return high - (p.x() + p.y()); });
    return poly;
}

} // namespace

// ---------------------------------------------------------------- public ----

QRgb SeaColour(double level)
{
    // Darkest #004DC3, median #0087F4, lightest #00AFFE; blue saturates just
    // above the median, so the light patches are the bright azure of tile 1.
    const double s = std::clamp(level, 0.0, 1.0);
    double g, b;
    if (s <= 0.5) {
        g = 77 + (135 - 77) * (s / 0.5);
        b = 195 + (244 - 195) * std::pow(s / 0.5, 0.85);
    } else {
        g = 135 + (175 - 135) * ((s - 0.5) / 0.5);
        b = s < 0.56 ? 244 + 11 * ((s - 0.5) / 0.06) : 255 - (s > 0.98 ? 1 : 0);
    }
    return qRgb(0, Round8(g), Round8(b));
}

QImage Sea(int scale)
{
    // Lift the patch round tile 1 so that the tile's mean comes out near
    // #008FFF. Blurring is linear, so the lifted field is base + lift x calm;
    // a bisection over the lift finds the green of 143.
    const int n = SeaSize * scale;
    const std::vector<double> base = Sampled(scale, SeaField), calm = Sampled(scale, CalmAt);
    auto levels = [&](double lift) {
        std::vector<double> f(base.size());
        for (std::size_t k = 0; k < f.size(); ++k)
            f[k] = base[k] + lift * calm[k];
        const Anchors a = AnchorsOf(f);
        for (auto& v : f)
            v = Normalised(v, a);
        return f;
    };
    auto tile1Green = [&](const std::vector<double>& level) {
        double sum = 0;
        for (int j = 0; j < 20 * scale; ++j)
            for (int i = 20 * scale; i < 40 * scale; ++i)
                sum += qGreen(SeaColour(level[static_cast<std::size_t>(j) * n + i]));
        return sum / (400.0 * scale * scale);
    };
    double lo = -2, hi = 2;
    for (int step = 0; step < 16; ++step) {
        const double mid = 0.5 * (lo + hi);
        (tile1Green(levels(mid)) < 143 ? lo : hi) = mid;
    }
    return SeaImage(levels(0.5 * (lo + hi)), n);
}

QImage CellPicture(CellImage which, int scale)
{
    const double unit = 1.0 / scale;
    switch (which) {
    case CellImage::Deck:
        return Sample(CellSize * scale, unit, DeckAt);
    case CellImage::Hit:
        return Sample(CellSize * scale, unit, HitAt);
    case CellImage::Mark:
        return Sample(CellSize * scale, unit, MarkAt);
    case CellImage::Miss:
        return Sample(CellSize * scale, unit, MissAt);
    }
    return {};
}

QImage Icon(int size)
{
    QImage img(size, size, QImage::Format_Indexed8);
    img.setColorTable({IconLight, IconDark});
    const double unit = IconUnits / size;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            const double u = (i + 0.5) * unit, v = (j + 0.5) * unit;
            const bool border = u < IconBorder || v < IconBorder || u >= IconUnits - IconBorder || v >= IconUnits - IconBorder;
            bool band = false;
            for (double along : IconBands)
                band |= std::abs(u + v - along) < IconBandWidth / 2;
            img.setPixel(i, j, border || band ? 1 : 0);
        }
    return img;
}

QByteArray IconSvg()
{
    // The same shapes as Icon() samples, as outlines in its 32-unit square:
    // the light ground, each band clipped to the square, and the border as a
    // frame with a hole, so that any renderer gets the design at any size.
    const auto colour = [](QRgb c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')); };
    const auto num = [](double v) { return QString::number(v, 'g', 6); };
    const QString full = num(IconUnits), inner = num(IconBorder), far = num(IconUnits - IconBorder);
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<!-- Drawn by tools/picgen (target regenerate-pictures) to the design of "
                                 "icon-*.png; do not edit by hand. -->\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 %1 %1\">\n")
                      .arg(full);
    svg += QStringLiteral("  <rect width=\"%1\" height=\"%1\" fill=\"%2\"/>\n").arg(full, colour(IconLight));
    for (double along : IconBands) {
        QString d;
        for (const QPointF& p : BandInSquare(along - IconBandWidth / 2, along + IconBandWidth / 2, IconUnits))
            d += (d.isEmpty() ? QStringLiteral("M") : QStringLiteral(" L")) + num(p.x()) + QLatin1Char(' ') + num(p.y());
        svg += QStringLiteral("  <path fill=\"%1\" d=\"%2 Z\"/>\n").arg(colour(IconDark), d);
    }
    svg += QStringLiteral("  <path fill=\"%1\" fill-rule=\"evenodd\" d=\"M0 0 H%2 V%2 H0 Z M%3 %3 V%4 H%4 V%3 Z\"/>\n")
               .arg(colour(IconDark), full, inner, far);
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

QImage AboutPicture(int scale)
{
    // A grey warship on our own sea fires a salvo; three shells have just
    // fallen short. Each pixel is the mean of 4 x 4 samples of the scene,
    // which is laid out in pixels of scale 1.
    const QImage water = Sea(1);
    constexpr int W = AboutWidth, H = AboutHeight, SS = 4;
    constexpr double Horizon = 58;
    auto scene = [&](double x, double y) -> QRgb {
        QRgb c;
        if (y < Horizon) {
            const double t = y / Horizon;
            c = Mix(0xFF5A90F0, 0xFFD8E8FF, t * t);
        } else {
            // The sea, from the sea picture, foreshortened towards the horizon.
            const double depth = (y - Horizon) / (H - Horizon);
            const int sx = std::clamp(static_cast<int>(60 + x * (1.4 + 1.4 * depth)), 0, SeaSize - 1);
            const int sy = std::clamp(static_cast<int>(200 + (y - Horizon) * 3.2), 0, SeaSize - 1);
            c = Mix(water.pixel(sx, sy), 0xFFB0D0F8, 0.35 * (1 - depth) * (1 - depth));
            if (y < 67 && x > 10 && x < 84) // the ship's shadow
                c = Mix(c, 0xFF003070, 0.5 * (67 - y) / 9);
            // Bow wave and wake.
            if (InCircle(x * 0.6, y * 1.6, 83 * 0.6, 61.5 * 1.6, 2.6) || InCircle(x * 0.35, y * 1.8, 8 * 0.35, 61 * 1.8, 2.2))
                c = Mix(c, MarkWhite, 0.75);
        }
        // Splashes of the salvo: a column of spray opening into a round crown,
        // over a ring of foam.
        for (auto [cx, cy, r] : {std::array<double, 3>{22, 90, 4.5}, {61, 101, 5.5}, {74, 79, 3.5}}) {
            const double crownY = cy - 3.0 * r;
            const double wobble = 0.15 * r * std::sin(y * 1.7 + cx);
            const bool column = y > crownY && y < cy && std::abs(x - cx) < 0.42 * r + wobble + 0.25 * r * (y - crownY) / (cy - crownY);
            const double ex = (x - cx) / (0.95 * r), ey = (y - crownY) / (0.8 * r);
            const bool crown = ex * ex + ey * ey < 1 + 0.25 * std::sin(std::atan2(ey, ex) * 5 + cx);
            const double fx = (x - cx) / (1.7 * r), fy = (y - cy) / (0.45 * r);
            if (column || crown)
                c = Mix(MarkWhite, 0xFF9CC8F4, std::clamp(0.7 * std::abs(x - cx) / r, 0.0, 0.8));
            else if (fx * fx + fy * fy < 1)
                c = Mix(c, MarkWhite, 0.8);
        }
        // The ship: hull with a rising bow, deckhouse, bridge, funnel, masts,
        // two turrets and their guns.
        if (InPolygon(x, y, {{5, 52.5}, {70, 52.5}, {87, 50}, {81, 62}, {13, 62}, {8, 58}}))
            c = y < 54.5 ? 0xFF687070 : (y > 60 ? 0xFF8C1010 : BorderGrey);
        else if (InPolygon(x, y, {{29, 52.5}, {29, 45}, {35, 45}, {35, 39}, {47, 39}, {47, 45}, {58, 45}, {58, 52.5}}))
            c = (y < 40 || (y >= 45 && y < 46) || x < 30) ? 0xFF404848 : FittingGrey;
        else if (InPolygon(x, y, {{49, 45}, {51, 34}, {57, 34}, {56, 45}}))
            c = y < 36 ? Black : 0xFF707878;
        else if ((x >= 40.6 && x < 41.6 && y >= 17 && y < 39) || (x >= 36 && x < 46 && y >= 23 && y < 24)
                 || (x >= 22.5 && x < 23.3 && y >= 36 && y < 53))
            c = BorderGrey;
        else if (InPolygon(x, y, {{41.6, 17}, {47, 18.5}, {41.6, 20}}))
            c = FlameRed; // the ensign
        else if (InPolygon(x, y, {{62, 52.5}, {63, 47.5}, {72, 47.5}, {73, 52.5}}) || InPolygon(x, y, {{13, 52.5}, {14, 47.5}, {23, 47.5}, {24, 52.5}}))
            c = 0xFF505858;
        else if ((x >= 72 && x < 83 && y >= 48.6 && y < 49.9) || (x >= 3 && x < 14 && y >= 48.6 && y < 49.9))
            c = Black;
        // Smoke drifting astern, thinning as it goes.
        for (int k = 6; k >= 0; --k) {
            const double px = 53 - 7.0 * k, py = 31 - 2.6 * k - 0.25 * k * k, pr = 2.6 + 1.1 * k;
            if (InCircle(x, (y - py) * 1.25 + py, px, py, pr))
                c = Mix(c, Mix(0xFF303840, 0xFF98A0A8, k / 6.0), 0.95 - 0.07 * k);
        }
        // The muzzle flash of the fore guns.
        if (InCircle(x * 0.8, y, 85 * 0.8, 49.2, 2.6))
            c = InCircle(x * 0.8, y, 85.3 * 0.8, 49.2, 1.4) ? FlameYellow : FlameRed;
        return c;
    };
    QImage img(W * scale, H * scale, QImage::Format_RGB888);
    for (int j = 0; j < H * scale; ++j)
        for (int i = 0; i < W * scale; ++i) {
            int r = 0, g = 0, b = 0;
            for (int sj = 0; sj < SS; ++sj)
                for (int si = 0; si < SS; ++si) {
                    const QRgb c = scene((i + (si + 0.5) / SS) / scale, (j + (sj + 0.5) / SS) / scale);
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
            img.setPixel(i, j, qRgb((r + 8) / (SS * SS), (g + 8) / (SS * SS), (b + 8) / (SS * SS)));
        }
    return img;
}

std::vector<Asset> Assets()
{
    std::vector<Asset> all;
    const std::array<std::pair<CellImage, const char*>, 4> cells{
        {{CellImage::Deck, "deck"}, {CellImage::Hit, "hit"}, {CellImage::Mark, "mark"}, {CellImage::Miss, "miss"}}};
    all.push_back({"sea.png", Sea(1)});
    all.push_back({"sea@2x.png", Sea(2)});
    for (auto [c, name] : cells) {
        all.push_back({QString::fromLatin1(name) + ".png", CellPicture(c, 1)});
        all.push_back({QString::fromLatin1(name) + "@2x.png", CellPicture(c, 2)});
    }
    for (int size : {16, 32, 48, 64, 128, 256})
        all.push_back({QStringLiteral("icon-%1.png").arg(size), Icon(size)});
    all.push_back({"about.jpg", AboutPicture(1)});
    all.push_back({"about@2x.jpg", AboutPicture(2)});
    return all;
}

bool WriteAssets(const std::vector<Asset>& all, const QString& dir)
{
    for (const Asset& a : all) {
        QImageWriter writer(QDir(dir).filePath(a.name));
        if (a.name.endsWith(".jpg"))
            writer.setQuality(AboutJpegQuality);
        if (!writer.write(a.image))
            return false;
    }
    return true;
}

QImage ContactSheet(const std::vector<Asset>& all, const CellGrid& splash)
{
    auto find = [&](const QString& name) {
        for (const Asset& a : all)
            if (a.name == name)
                return a.image.convertToFormat(QImage::Format_RGB888);
        return QImage();
    };
    auto x4 = [](const QImage& img) { return img.scaled(img.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation); };
    const QImage seaImg = find("sea.png");
    const std::array<QImage, 4> cells{find("deck.png"), find("hit.png"), find("mark.png"), find("miss.png")};
    const std::vector<QImage> cells2{find("deck@2x.png"), find("hit@2x.png"), find("mark@2x.png"), find("miss@2x.png")};

    // Row 1: the sea; the start picture on the board view; the sea's top-left
    // 100 x 100 at 4x (tile 1 lies within it); the side picture as the window
    // stretches it. Row 2: each cell image at 1x, its @2x and both at 4x
    // physical size; the icons at every size and the 32 at 4x; the about
    // picture at 1x and 4x. Background: the window's colour.
    constexpr int M = 12;
    QImage sheet(M + 400 + M + BoardSide + M + 400 + M + 96 + M, M + BoardSide + M + 464 + M, QImage::Format_RGB888);
    sheet.fill(QColor(0x7E, 0xAA, 0xFA));
    QPainter p(&sheet);

    int x = M;
    p.drawImage(x, M, seaImg);
    x += 400 + M;
    p.translate(x, M);
    BoardPainter(seaImg, cells).Paint(p, splash, QRect(0, 0, BoardSide, BoardSide));
    p.resetTransform();
    x += BoardSide + M;
    p.drawImage(x, M, x4(seaImg.copy(0, 0, 100, 100)));
    x += 400 + M;
    p.drawImage(x, M, seaImg.copy(20, 0, 20, 20).scaled(96, 420, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    const int y = M + BoardSide + M;
    for (int i = 0; i < 4; ++i) {
        const int cx = M + i * (80 + M);
        p.drawImage(cx, y, cells[i]);
        p.drawImage(cx + 28, y, cells2[i]);
        p.drawImage(cx, y + 48, x4(cells[i]));
        p.drawImage(cx, y + 48 + 88, cells2[i].scaled(80, 80, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    x = M + 4 * (80 + M);
    int ix = x;
    for (int size : {16, 32, 48, 64}) {
        p.drawImage(ix, y, find(QStringLiteral("icon-%1.png").arg(size)));
        ix += size + 8;
    }
    p.drawImage(x, y + 72, find("icon-128.png"));
    p.drawImage(x + 136, y + 72, x4(find("icon-32.png")));
    p.drawImage(x, y + 208, find("icon-256.png"));
    x += 264 + M;
    const QImage aboutImg = find("about.jpg");
    p.drawImage(x, y, aboutImg);
    p.drawImage(x + 89 + M, y, x4(aboutImg));
    return sheet;
}

} // namespace pictures
