// The window at 200 %: every 1-pixel bevel covers whole device pixels in its
// own colour, with no seam and no blend, and the cells and the about picture
// show their 2x drawings pixel for pixel.
#include "ui_fixture.h"

#include <QLabel>

#include <optional>

using namespace uitest;

namespace {

constexpr int Ratio = 2;
const QColor Light(255, 255, 255);
const QColor Dark(128, 128, 128);
const QColor GridLine(192, 192, 192);

// The colour a panel with a lowered outer and a raised inner bevel has at
// logical pixel (x, y) of its w x h, where it is a bevel's.
std::optional<QColor> BevelColour(int x, int y, int w, int h)
{
    for (int ring : {0, 1}) {
        const int left = ring, top = ring, right = w - 1 - ring, bottom = h - 1 - ring;
        const bool inRing = x >= left && x <= right && y >= top && y <= bottom
                            && (x == left || x == right || y == top || y == bottom);
        if (!inRing)
            continue;
        // The bottom and right lines are drawn last and win at the corners.
        const bool bottomRight = x == right || y == bottom;
        const bool lowered = ring == 0;
        return bottomRight == lowered ? Light : Dark;
    }
    return std::nullopt;
}

// "(x, y) is #rrggbb, wanted #rrggbb", or empty when every device pixel of
// logical pixel (x, y) has the colour.
QString Mismatch(const QImage& grab, int x, int y, const QColor& wanted)
{
    for (int dy = 0; dy < Ratio; ++dy)
        for (int dx = 0; dx < Ratio; ++dx) {
            const QColor got = grab.pixelColor(Ratio * x + dx, Ratio * y + dy);
            if (got != wanted)
                return QStringLiteral("device pixel (%1, %2) is %3, wanted %4")
                    .arg(Ratio * x + dx)
                    .arg(Ratio * y + dy)
                    .arg(got.name(), wanted.name());
        }
    return {};
}

} // namespace

class ScaleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        UseProgramStyle();
        QVERIFY(StartProgram());
        QCOMPARE(Window()->devicePixelRatio(), qreal(Ratio));
    }

    void cleanupTestCase()
    {
        EndProgram();
    }

    void panelCornersAreSharp_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::newRow("board panel") << "board";
        QTest::newRow("side panel") << "side";
    }

    void panelCornersAreSharp()
    {
        QFETCH(QString, panel);
        QWidget* widget = panel == "board" ? static_cast<QWidget*>(BoardPanelOf()) : SidePanelOf();
        const QImage grab = Window()->grab(widget->geometry()).toImage();
        QCOMPARE(grab.size(), widget->size() * Ratio);
        const int w = widget->width(), h = widget->height();
        // Every bevel pixel of the four corners, 8 logical pixels along each edge.
        constexpr int Reach = 8;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool nearCorner = (x < Reach || x >= w - Reach) && (y < Reach || y >= h - Reach);
                const std::optional<QColor> wanted = nearCorner ? BevelColour(x, y, w, h) : std::nullopt;
                if (wanted) {
                    const QString mismatch = Mismatch(grab, x, y, *wanted);
                    QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("(%1, %2): %3").arg(x).arg(y).arg(mismatch)));
                }
            }
    }

    void cellShowsItsDenseDrawing()
    {
        // A deck of the start picture, and the silver lines right of and below it.
        int cellX = -1, cellY = -1;
        for (int x = 0; x < GridSize && cellX < 0; ++x)
            for (int y = 0; y < GridSize; ++y)
                if (State().view[x][y] == CellDeck) {
                    cellX = x;
                    cellY = y;
                    break;
                }
        QVERIFY(cellX >= 0);
        const QImage grab = BoardViewOf()->grab().toImage();
        const QImage deck = QImage(QStringLiteral(":/assets/deck@2x.png")).convertToFormat(grab.format());
        QCOMPARE(deck.size(), QSize(20, 20) * Ratio);
        const QPoint origin = QPoint(cellX, cellY) * 21 * Ratio;
        QCOMPARE(grab.copy(QRect(origin, deck.size())), deck);
        for (int i = 0; i < 21; ++i) {
            QVERIFY2(Mismatch(grab, 21 * cellX + 20, 21 * cellY + i, GridLine).isEmpty(), "the line right of the cell");
            QVERIFY2(Mismatch(grab, 21 * cellX + i, 21 * cellY + 20, GridLine).isEmpty(), "the line below the cell");
        }
    }

    void aboutPictureShowsItsDenseDrawing()
    {
        QLabel* picture = PictureOf(AboutDialogOf());
        QCOMPARE(picture->pixmap().deviceIndependentSize(), QSizeF(89, 111));
        const QImage grab = picture->grab().toImage();
        const QImage dense = QImage(QStringLiteral(":/assets/about@2x.jpg")).convertToFormat(grab.format());
        QCOMPARE(dense.size(), QSize(89, 111) * Ratio);
        QCOMPARE(grab.copy(QRect(QPoint(0, 0), dense.size())), dense);
    }
};

int main(int argc, char* argv[])
{
    // Before the application object, which reads it.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(Ratio));
    QApplication application(argc, argv);
    ScaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "scale_test.moc"
