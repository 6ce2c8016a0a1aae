// The pictures in ui/assets against the look the game gives them: what they
// show, and against a fresh run of the generator. Each test checks stated
// facts (sizes, colours, fixed pixels, direction and smoothness of the
// sea), not incidental pixels, so that a redrawn picture that still fits
// its description passes.
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <set>

#include "measure.h"
#include "pictures.h"
#include "splash.h"

namespace {

const QString AssetsDir = QStringLiteral(ASSETS_DIR);
const QString ContactSheetFile = QStringLiteral(CONTACT_SHEET);

QImage Load(const QString& name)
{
    QImage img(QDir(AssetsDir).filePath(name));
    return img.isNull() ? img : img.convertToFormat(QImage::Format_RGB32);
}

// Bit depth and colour type from a PNG's header (IHDR).
std::pair<int, int> PngDepth(const QString& name)
{
    QFile f(QDir(AssetsDir).filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {-1, -1};
    const QByteArray head = f.read(26);
    if (head.size() < 26 || !head.startsWith("\x89PNG"))
        return {-1, -1};
    return {static_cast<uchar>(head[24]), static_cast<uchar>(head[25])};
}

QString hex(QRgb c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QChar('0')).toUpper(); }

bool near(double value, double target, double tolerance) { return std::abs(value - target) <= tolerance; }

// Runs of pixels of one colour along row y: (first column, length).
std::vector<std::pair<int, int>> Runs(const QImage& img, int y, const std::function<bool(QRgb)>& in)
{
    std::vector<std::pair<int, int>> out;
    for (int x = 0; x < img.width(); ++x)
        if (in(img.pixel(x, y))) {
            if (!out.empty() && out.back().first + out.back().second == x)
                ++out.back().second;
            else
                out.push_back({x, 1});
        }
    return out;
}

constexpr QRgb Black = 0xFF000000;
constexpr QRgb FittingGrey = 0xFFB8B8B8;

// The rules that hold for the sea at either scale.
void CheckSea(const QImage& sea, int scale)
{
    QCOMPARE(sea.size(), QSize(400 * scale, 400 * scale));
    int gMin = 255, gMax = 0, bMin = 255, bMax = 0;
    for (int y = 0; y < sea.height(); ++y)
        for (int x = 0; x < sea.width(); ++x) {
            const QRgb c = sea.pixel(x, y);
            if (qRed(c) != 0)
                QFAIL(qPrintable(QStringLiteral("red %1 at (%2, %3)").arg(qRed(c)).arg(x).arg(y)));
            gMin = std::min(gMin, qGreen(c));
            gMax = std::max(gMax, qGreen(c));
            bMin = std::min(bMin, qBlue(c));
            bMax = std::max(bMax, qBlue(c));
        }
    QVERIFY2(gMin >= 77 && gMax <= 175, qPrintable(QStringLiteral("green %1 ... %2").arg(gMin).arg(gMax)));
    QVERIFY2(bMin >= 195 && bMax <= 255, qPrintable(QStringLiteral("blue %1 ... %2").arg(bMin).arg(bMax)));

    const auto med = measure::Median(sea);
    QVERIFY2(near(med.g, 0x87, 3) && near(med.b, 0xF4, 3),
             qPrintable(QStringLiteral("median green %1 blue %2, want #0087F4").arg(med.g).arg(med.b)));

    const auto [dark, light] = measure::Extremes(sea);
    QVERIFY2(near(qGreen(dark), 0x4D, 3) && near(qBlue(dark), 0xC3, 3), qPrintable("darkest " + hex(dark)));
    QVERIFY2(near(qGreen(light), 0xAF, 3) && near(qBlue(light), 0xFE, 3), qPrintable("lightest " + hex(light)));

    const auto dir = measure::StreakDirection(sea);
    QVERIFY2(dir.degrees >= 25 && dir.degrees <= 30,
             qPrintable(QStringLiteral("streaks rise at %1 degrees").arg(dir.degrees)));
    // One direction must stand out, or there are no streaks to speak of; but
    // not wholly, or they are ruled stripes rather than waves.
    QVERIFY2(dir.coherence >= 0.4 && dir.coherence <= 0.95, qPrintable(QStringLiteral("coherence %1").arg(dir.coherence)));

    const auto smooth = measure::SmoothnessOf(sea);
    QVERIFY2(smooth.meanG <= 2.0 / scale && smooth.meanB <= 2.0 / scale,
             qPrintable(QStringLiteral("neighbours differ by %1 (green), %2 (blue) on average").arg(smooth.meanG).arg(smooth.meanB)));
    QVERIFY2(smooth.largest <= 16, qPrintable(QStringLiteral("neighbours differ by up to %1").arg(smooth.largest)));

    const auto tile1 = measure::Mean(sea, QRect(20 * scale, 0, 20 * scale, 20 * scale));
    QVERIFY2(tile1.r == 0 && near(tile1.g, 0x8F, 4) && near(tile1.b, 0xFF, 4),
             qPrintable(QStringLiteral("tile 1 mean (%1, %2, %3), want #008FFF").arg(tile1.r).arg(tile1.g).arg(tile1.b)));
}

// Border #404040 and ring #B0B8B8 of the deck tiles, at scale 1.
void CheckDeckFrame(const QImage& img)
{
    for (int i = 0; i < 20; ++i)
        for (int edge : {0, 19}) {
            QCOMPARE(hex(img.pixel(i, edge)), QString("#404040"));
            QCOMPARE(hex(img.pixel(edge, i)), QString("#404040"));
        }
    for (int i = 1; i < 19; ++i)
        for (int ring : {1, 18}) {
            QCOMPARE(hex(img.pixel(i, ring)), QString("#B0B8B8"));
            QCOMPARE(hex(img.pixel(ring, i)), QString("#B0B8B8"));
        }
}

bool IsGround(QRgb c)
{
    // On the line from #D8F8F0 to #F0F8E8: green 248, red up as blue goes down.
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    return g == 0xF8 && r >= 0xD8 && r <= 0xF0 && b >= 0xE8 && b <= 0xF0 && std::abs((r - 0xD8) - 3 * (0xF0 - b)) <= 2;
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void resources()
    {
        // assets.qrc lists exactly the pictures the program reads, under the
        // prefix /assets: all but the icons that only the icon theme holds.
        QFile qrc(QDir(AssetsDir).filePath("assets.qrc"));
        QVERIFY(qrc.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(qrc.readAll());
        QVERIFY(text.contains("<qresource prefix=\"/assets\">"));
        std::set<QString> listed;
        auto it = QRegularExpression("<file>([^<]+)</file>").globalMatch(text);
        while (it.hasNext())
            listed.insert(it.next().captured(1));
        std::set<QString> drawn;
        for (const auto& a : pictures::Assets())
            drawn.insert(a.name);
        for (const QString& installedOnly : {QStringLiteral("icon-128.png"), QStringLiteral("icon-256.png")})
            drawn.erase(installedOnly);
        QCOMPARE(listed, drawn);
        for (const QString& name : listed)
            QVERIFY2(QFile::exists(QDir(AssetsDir).filePath(name)), qPrintable(name));
    }

    void regenerate()
    {
        // A fresh run of the generator gives the committed pixels: the
        // pictures and their generator cannot drift apart.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto all = pictures::Assets();
        QVERIFY(pictures::WriteAssets(all, dir.path()));
        for (const auto& a : all) {
            const QImage fresh(QDir(dir.path()).filePath(a.name));
            const QImage committed(QDir(AssetsDir).filePath(a.name));
            QVERIFY2(!fresh.isNull() && !committed.isNull(), qPrintable(a.name));
            QVERIFY2(fresh.size() == committed.size(), qPrintable(a.name));
            // Compared decoded, so the JPEG counts too: the same encoder at the
            // same quality decodes to the same pixels.
            QVERIFY2(fresh.convertToFormat(QImage::Format_RGB32) == committed.convertToFormat(QImage::Format_RGB32),
                     qPrintable(a.name + " differs from a fresh run of picgen; run the target regenerate-pictures"));
        }
        // The review sheet as well: its board comes from the window's own painter.
        const QImage sheet(ContactSheetFile);
        QVERIFY2(!sheet.isNull(), qPrintable(ContactSheetFile));
        QVERIFY2(pictures::ContactSheet(all, SplashGrid).convertToFormat(QImage::Format_RGB32)
                     == sheet.convertToFormat(QImage::Format_RGB32),
                 "docs/contact-sheet.png differs from a fresh run of picgen; run the target regenerate-pictures");
    }

    void sea()
    {
        QCOMPARE(PngDepth("sea.png"), std::make_pair(8, 2)); // 8 bits x RGB: 24-bit
        CheckSea(Load("sea.png"), 1);
    }

    void seaAt2x()
    {
        QCOMPARE(PngDepth("sea@2x.png"), std::make_pair(8, 2));
        CheckSea(Load("sea@2x.png"), 2);
    }

    void deck()
    {
        QCOMPARE(PngDepth("deck.png"), std::make_pair(8, 2));
        const QImage img = Load("deck.png");
        QCOMPARE(img.size(), QSize(20, 20));
        CheckDeckFrame(img);
        // The fitting: head rows 5 ... 11, columns 6 ... 13; foot columns 8 ... 11
        // down to row 15; outlined in black, the foot's outline running up
        // into the head and closing in row 8; grey inside.
        auto inFitting = [](int x, int y) { return (x >= 6 && x <= 13 && y >= 5 && y <= 11) || (x >= 8 && x <= 11 && y >= 5 && y <= 15); };
        auto onOutline = [&](int x, int y) {
            const bool edge = !inFitting(x - 1, y) || !inFitting(x + 1, y) || !inFitting(x, y - 1) || !inFitting(x, y + 1);
            const bool footLine = ((x == 8 || x == 11) && y >= 8 && y <= 11) || (y == 8 && x >= 8 && x <= 11);
            return edge || footLine;
        };
        int ground = 0;
        std::set<QRgb> groundColours;
        for (int y = 2; y < 18; ++y)
            for (int x = 2; x < 18; ++x) {
                const QRgb c = img.pixel(x, y);
                const QString at = QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(hex(c));
                bool nearFitting = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        nearFitting |= inFitting(x + dx, y + dy);
                if (inFitting(x, y))
                    QVERIFY2(c == (onOutline(x, y) ? Black : FittingGrey), qPrintable(at));
                else if (nearFitting)
                    QVERIFY2(c == FittingGrey, qPrintable(at + ", want the grey ring"));
                else {
                    QVERIFY2(IsGround(c), qPrintable(at + ", want the pale ground"));
                    ++ground;
                    groundColours.insert(c);
                }
            }
        QVERIFY(ground > 100);
        QVERIFY2(groundColours.size() >= 4, "the ground is not mottled");
        // Spot checks of the description's own words.
        QCOMPARE(img.pixel(9, 11), FittingGrey); // the foot opens into the head
        QCOMPARE(img.pixel(9, 8), Black);        // and closes in row 8
        QCOMPARE(img.pixel(9, 15), Black);       // its foot ends in row 15
        QCOMPARE(img.pixel(9, 16), FittingGrey); // ringed by grey
    }

    void hit()
    {
        QCOMPARE(PngDepth("hit.png"), std::make_pair(8, 2));
        const QImage img = Load("hit.png");
        const QImage deck = Load("deck.png");
        QCOMPARE(img.size(), QSize(20, 20));
        CheckDeckFrame(img);
        // The foot's lowest rows, as on the intact deck.
        for (int y : {15, 16})
            for (int x = 7; x <= 12; ++x)
                QCOMPARE(hex(img.pixel(x, y)), hex(deck.pixel(x, y)));
        QCOMPARE(img.pixel(8, 15), Black);
        QCOMPARE(img.pixel(7, 16), FittingGrey);

        constexpr QRgb Red = 0xFFF80000, Outline = 0xFF800000, Yellow = 0xFFF8F800;
        auto flame = [](QRgb c) { return c == Red || c == Outline || c == Yellow; };
        auto yellow = [](QRgb c) { return c == Yellow; };
        int lastWidth = 0, lastTongue = 0;
        for (int y = 2; y < 18; ++y) {
            const auto f = Runs(img, y, flame), t = Runs(img, y, yellow);
            if (y < 3 || y > 14) {
                QVERIFY2(f.empty(), qPrintable(QStringLiteral("flame in row %1").arg(y)));
                continue;
            }
            // One bell, widening downwards, outlined in dark red at its sides.
            QVERIFY2(f.size() == 1, qPrintable(QStringLiteral("row %1").arg(y)));
            const auto [left, width] = f.front();
            QVERIFY2(width >= lastWidth, qPrintable(QStringLiteral("row %1 narrower than the one above").arg(y)));
            lastWidth = width;
            QCOMPARE(img.pixel(left, y), Outline);
            QCOMPARE(img.pixel(left + width - 1, y), Outline);
            if (y == 3)
                QCOMPARE(width, 3);
            if (y == 14)
                QCOMPARE(width, 14);
            if (y == 3 || y == 14)
                for (int x = left; x < left + width; ++x)
                    QCOMPARE(img.pixel(x, y), Outline);
            // The tongue: a point in row 7, six wide at the base, inside the red.
            if (y < 7 || y == 14) {
                QVERIFY2(t.empty(), qPrintable(QStringLiteral("yellow in row %1").arg(y)));
                continue;
            }
            QVERIFY2(t.size() == 1, qPrintable(QStringLiteral("tongue in row %1").arg(y)));
            const auto [tl, tw] = t.front();
            QVERIFY(tw >= lastTongue);
            lastTongue = tw;
            QCOMPARE(img.pixel(tl - 1, y), Red);
            QCOMPARE(img.pixel(tl + tw, y), Red);
            if (y == 7)
                QCOMPARE(tw, 1);
            if (y == 13)
                QCOMPARE(tw, 6);
        }
        // The outline is exactly the flame's edge.
        for (int y = 3; y <= 14; ++y)
            for (int x = 1; x < 19; ++x)
                if (flame(img.pixel(x, y))) {
                    const bool edge = !flame(img.pixel(x - 1, y)) || !flame(img.pixel(x + 1, y)) || !flame(img.pixel(x, y - 1))
                        || !flame(img.pixel(x, y + 1));
                    QVERIFY2((img.pixel(x, y) == Outline) == edge, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
                }
    }

    void mark()
    {
        QCOMPARE(PngDepth("mark.png"), std::make_pair(8, 2));
        const QImage img = Load("mark.png");
        QCOMPARE(img.size(), QSize(20, 20));
        constexpr QRgb White = 0xFFF8F8F8;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const QRgb c = img.pixel(x, y);
                const bool border = x == 0 || y == 0 || x == 19 || y == 19;
                const bool inCross = x >= 3 && x <= 16 && y >= 3 && y <= 16;
                if (border)
                    QCOMPARE(c, Black);
                else if (!inCross)
                    QVERIFY2(c == White, qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(hex(c))));
                else
                    QVERIFY2(c == White || c == Black, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        // The strokes end at rows and columns 3 and 16.
        for (auto [x, y] : {std::pair{3, 3}, {16, 3}, {3, 16}, {16, 16}})
            QCOMPARE(img.pixel(x, y), Black);
        // Each stroke is 2 to 3 pixels thick along a row, where the two
        // strokes run apart.
        auto black = [](QRgb c) { return c == Black; };
        for (int y = 3; y <= 16; ++y) {
            auto r = Runs(img.copy(1, 0, 18, 20), y, black);
            if (r.size() == 2)
                for (auto [x, w] : r)
                    QVERIFY2(w >= 2 && w <= 3, qPrintable(QStringLiteral("row %1: a stroke %2 thick").arg(y).arg(w)));
            else
                QVERIFY2(y >= 8 && y <= 11 && r.size() == 1, qPrintable(QStringLiteral("row %1").arg(y)));
        }
    }

    void miss()
    {
        QCOMPARE(PngDepth("miss.png"), std::make_pair(8, 2));
        const QImage img = Load("miss.png");
        QCOMPARE(img.size(), QSize(20, 20));
        constexpr QRgb Azure = 0xFF0098F8;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const QRgb c = img.pixel(x, y);
                QVERIFY2(c == Azure || c == Black, qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(hex(c))));
                // A cross from corner to corner, the same both ways.
                QCOMPARE(c, img.pixel(19 - x, y));
                QCOMPARE(c, img.pixel(x, 19 - y));
            }
        // No border: the edges are azure but for the corners.
        for (int i = 2; i < 18; ++i)
            for (auto [x, y] : {std::pair{i, 0}, {i, 19}, {0, i}, {19, i}})
                QCOMPARE(img.pixel(x, y), Azure);
        for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 19}, {19, 19}})
            QCOMPARE(img.pixel(x, y), Black);
        // Thickness along a row: 1 at the corners, growing to 3 towards the middle.
        auto black = [](QRgb c) { return c == Black; };
        int last = 0, widest = 0;
        for (int y = 0; y < 10; ++y) {
            auto r = Runs(img, y, black);
            if (r.size() != 2)
                break; // the strokes have met
            QCOMPARE(r[0].second, r[1].second);
            QVERIFY(r[0].second >= last);
            last = r[0].second;
            widest = std::max(widest, last);
            if (y <= 1)
                QCOMPARE(last, 1);
        }
        QCOMPARE(widest, 3);
    }

    void cellsAt2x()
    {
        // Drawn at double resolution by the same code: each 1x pixel's colour
        // is found in its 2 x 2 block (the mottled ground: some ground colour),
        // the edges everywhere, the inside nearly everywhere (curves and
        // outlines come out finer).
        for (const char* name : {"deck", "hit", "mark", "miss"}) {
            QCOMPARE(PngDepth(QString(name) + "@2x.png"), std::make_pair(8, 2));
            const QImage one = Load(QString(name) + ".png"), two = Load(QString(name) + "@2x.png");
            QCOMPARE(two.size(), QSize(40, 40));
            int same = 0;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x) {
                    const QRgb c = one.pixel(x, y);
                    auto like = [&](QRgb d) { return d == c || (IsGround(c) && IsGround(d)); };
                    const bool found = like(two.pixel(2 * x, 2 * y)) || like(two.pixel(2 * x + 1, 2 * y))
                        || like(two.pixel(2 * x, 2 * y + 1)) || like(two.pixel(2 * x + 1, 2 * y + 1));
                    same += found;
                    if (x == 0 || y == 0 || x == 19 || y == 19)
                        QVERIFY2(found, qPrintable(QStringLiteral("%1@2x edge at (%2, %3)").arg(name).arg(x).arg(y)));
                }
            QVERIFY2(same >= 360, qPrintable(QStringLiteral("%1@2x matches %2 of 400 pixels").arg(name).arg(same)));
        }
    }

    void icon()
    {
        const std::map<int, int> borders{{16, 1}, {32, 2}, {48, 3}, {64, 4}, {128, 8}, {256, 16}};
        for (auto [size, border] : borders) {
            const QString name = QStringLiteral("icon-%1.png").arg(size);
            QCOMPARE(PngDepth(name).second, 3); // indexed
            const QImage raw(QDir(AssetsDir).filePath(name));
            QCOMPARE(raw.size(), QSize(size, size));
            QVERIFY(raw.colorCount() >= 2 && raw.colorCount() <= 16);
            const QImage img = raw.convertToFormat(QImage::Format_RGB32);
            constexpr QRgb Light = 0xFF00FF00, Dark = 0xFF008000;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const QRgb c = img.pixel(x, y);
                    QVERIFY2(c == Light || c == Dark, qPrintable(name + " has " + hex(c)));
                    if (x < border || y < border || x >= size - border || y >= size - border)
                        QCOMPARE(c, Dark);
                }
            if (size != 32)
                continue;
            // Two bands 5 pixels wide along each row, each row's bands one
            // pixel left of the row above: rising from lower left to upper right.
            auto dark = [](QRgb c) { return c == Dark; };
            int full = 0;
            std::vector<int> previous;
            for (int y = 2; y < 30; ++y) {
                const auto r = Runs(img.copy(2, 0, 28, 32), y, dark);
                QVERIFY(r.size() >= 1 && r.size() <= 2);
                std::vector<int> ends;
                for (auto [x, w] : r) {
                    const bool clipped = x == 0 || x + w == 28;
                    QVERIFY2(clipped ? w <= 5 : w == 5, qPrintable(QStringLiteral("row %1: band %2 wide").arg(y).arg(w)));
                    full += !clipped && r.size() == 2;
                    ends.push_back(x + w);
                }
                if (previous.size() == 2 && ends.size() == 2 && ends[0] != 28 && previous[0] != 28)
                    QCOMPARE(ends[0], previous[0] - 1);
                previous = ends;
            }
            QVERIFY(full >= 10);
        }
    }

    void iconSvg()
    {
        // The committed SVG is the generator's, and drawn at each icon size it
        // shows the PNG's design: the same two colours, and every pixel that
        // the outlines cover wholly or not at all has the PNG's colour there.
        // Only pixels that an outline cuts may blend the two.
        QFile file(QDir(AssetsDir).filePath(pictures::IconSvgName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        QVERIFY2(svg == pictures::IconSvg(), "icon.svg differs from a fresh run of picgen; run the target regenerate-pictures");
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.viewBoxF(), QRectF(0, 0, 32, 32));
        constexpr int Light = 0xFF, Dark = 0x80; // the green of #00FF00 and #008000
        for (int size : {16, 32, 48, 64, 128, 256}) {
            const QString name = QStringLiteral("icon-%1.png").arg(size);
            const QImage png = Load(name);
            QImage drawn(size, size, QImage::Format_ARGB32);
            drawn.fill(Qt::transparent);
            QPainter painter(&drawn);
            renderer.render(&painter);
            painter.end();
            int cut = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const QRgb c = drawn.pixel(x, y), want = png.pixel(x, y);
                    const QString at = QStringLiteral("%1 at (%2, %3): %4, the PNG %5").arg(name).arg(x).arg(y).arg(hex(c), hex(want));
                    QVERIFY2(qAlpha(c) == 255 && qRed(c) == 0 && qBlue(c) == 0, qPrintable(at));
                    QVERIFY2(qGreen(c) >= Dark && qGreen(c) <= Light, qPrintable(at));
                    if (qGreen(c) == Light || qGreen(c) == Dark)
                        QVERIFY2(qGreen(c) == qGreen(want), qPrintable(at));
                    else
                        ++cut;
                }
            // Cut pixels lie along the outlines only: a few per row.
            QVERIFY2(cut <= 6 * size, qPrintable(QStringLiteral("%1: %2 blended pixels").arg(name).arg(cut)));
        }
    }

    void about()
    {
        QFile f(QDir(AssetsDir).filePath("about.jpg"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(3) == QByteArray("\xFF\xD8\xFF"));
        const QImage img = Load("about.jpg");
        QCOMPARE(img.size(), QSize(89, 111));
        // A picture, not a blank: it holds sky, sea and a grey ship.
        const auto top = measure::Mean(img, QRect(0, 0, 89, 10));
        const auto bottom = measure::Mean(img, QRect(0, 90, 89, 21));
        QVERIFY(top.b > top.r && bottom.b > bottom.g && bottom.g > bottom.r);
        int grey = 0;
        for (int y = 0; y < 111; ++y)
            for (int x = 0; x < 89; ++x) {
                const QRgb c = img.pixel(x, y);
                grey += std::abs(qRed(c) - qBlue(c)) < 24 && qRed(c) < 200;
            }
        QVERIFY2(grey > 300, qPrintable(QStringLiteral("%1 grey pixels").arg(grey)));
    }

    void aboutAt2x()
    {
        // The same scene drawn at twice the pixels: each 2 x 2 block averages
        // to the 1x pixel, give or take the JPEG, and the blocks are not mere
        // copies of it, or the picture would be no sharper than the 1x one.
        QFile f(QDir(AssetsDir).filePath("about@2x.jpg"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(3) == QByteArray("\xFF\xD8\xFF"));
        const QImage one = Load("about.jpg"), two = Load("about@2x.jpg");
        QCOMPARE(two.size(), QSize(178, 222));
        double difference = 0;
        int detailed = 0;
        for (int y = 0; y < 111; ++y)
            for (int x = 0; x < 89; ++x) {
                int sum[3] = {0, 0, 0}, low = 255, high = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        const QRgb c = two.pixel(2 * x + dx, 2 * y + dy);
                        sum[0] += qRed(c);
                        sum[1] += qGreen(c);
                        sum[2] += qBlue(c);
                        low = std::min(low, qGreen(c));
                        high = std::max(high, qGreen(c));
                    }
                const QRgb c = one.pixel(x, y);
                difference += std::abs(sum[0] / 4.0 - qRed(c)) + std::abs(sum[1] / 4.0 - qGreen(c))
                              + std::abs(sum[2] / 4.0 - qBlue(c));
                detailed += high - low > 16;
            }
        const double mean = difference / (3.0 * 89 * 111);
        QVERIFY2(mean < 6, qPrintable(QStringLiteral("2x blocks differ from the 1x pixels by %1 on average").arg(mean)));
        QVERIFY2(detailed > 200, qPrintable(QStringLiteral("only %1 blocks carry detail of their own").arg(detailed)));
    }

    void figures()
    {
        // Not a check: the sea's figures, for the record.
        for (const char* name : {"sea.png", "sea@2x.png"}) {
            const QImage sea = Load(name);
            const int s = sea.width() / 400;
            const auto med = measure::Median(sea);
            const auto t1 = measure::Mean(sea, QRect(20 * s, 0, 20 * s, 20 * s));
            const auto dir = measure::StreakDirection(sea);
            const auto sm = measure::SmoothnessOf(sea);
            const auto [dark, light] = measure::Extremes(sea);
            qInfo("%s: median (%g, %g, %g); tile 1 mean (%.1f, %.1f, %.1f); darkest %s, lightest %s; streaks %.2f deg "
                  "(coherence %.2f); neighbours differ %.2f green, %.2f blue on average, at most %d",
                  name, med.r, med.g, med.b, t1.r, t1.g, t1.b, qPrintable(hex(dark)), qPrintable(hex(light)), dir.degrees,
                  dir.coherence, sm.meanG, sm.meanB, sm.largest);
        }
    }
};

QTEST_GUILESS_MAIN(PicturesTest)
#include "pictures_test.moc"
