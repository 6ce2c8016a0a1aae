// The keyboard's cursor on the board: a frame that stands out on every cell
// picture, measured on the painted pixels, and that shows only where the
// board is in view and only once a key has brought it.
//
// The measure is the one for a focus mark that must be seen: the pixels the
// frame changes by a contrast of at least 3:1 (relative luminance, as WCAG
// computes it) against what the cell shows without it must cover at least
// as much as a ring two pixels wide round the cell.
#include <QPainter>

#include <cmath>

#include "ui_fixture.h"

using namespace uitest;

namespace {

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb pixel)
{
    return 0.2126 * Linear(qRed(pixel)) + 0.7152 * Linear(qGreen(pixel)) + 0.0722 * Linear(qBlue(pixel));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A ring `width` pixels wide round a square cell of `side` pixels.
int RingArea(int side, int width)
{
    return side * side - (side - 2 * width) * (side - 2 * width);
}

// The pixels of `area` that differ between the two pictures by at least 3:1.
int StandingOut(const QImage& with, const QImage& without, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += Contrast(with.pixel(x, y), without.pixel(x, y)) >= 3.0;
    return count;
}

QImage Grab()
{
    return BoardViewOf()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

Game& Match()
{
    return Window()->Match();
}

void Step(int dx, int dy)
{
    Match().Perform({ActionKind::CursorStep, {dx, dy}});
}

// A two-player match being placed, its view replaced by `view`.
void PlacingWithView(const CellGrid& view)
{
    TwoPlayersButtonOf()->click();
    ClickMessage();
    SetUpState().view = view;
    BoardViewOf()->update();
}

CellGrid Filled(std::uint8_t code)
{
    CellGrid grid{};
    for (auto& column : grid)
        column.fill(code);
    return grid;
}

const char* const CodeNames[] = {"sea", "deck", "hit", "mark", "miss"};

} // namespace

class CursorFrameTest : public ProgramTest {
    Q_OBJECT

private slots:
    // On the window's own board: every tile of the sea, each under the
    // cursor in turn, and each of the four cell pictures.
    void standsOutOnEveryPictureOnTheBoard()
    {
        for (std::uint8_t code : {CellWater, CellDeck, CellHit, CellMark, CellMiss}) {
            if (code != CellWater) {
                EndProgram();
                QVERIFY(StartProgram());
            }
            PlacingWithView(Filled(code));
            const QImage without = Grab();
            Step(0, 0); // the first key shows the cursor on (0, 0)
            QVERIFY(Match().CursorInView());
            // The sea differs from cell to cell: it is measured everywhere;
            // the other pictures are the same in every cell.
            const int rows = code == CellWater ? GridSize : 1;
            for (int y = 0; y < rows; ++y) {
                if (y > 0)
                    Step(0, 1);
                for (int i = 0; i < GridSize; ++i) {
                    const int x = y % 2 == 0 ? i : GridSize - 1 - i; // to and fro, a step at a time
                    if (i > 0)
                        Step(y % 2 == 0 ? 1 : -1, 0);
                    QCOMPARE(Match().Input().cursor.at, (Cell{x, y}));
                    const QImage with = Grab();
                    const QRect cell = CellRect(x, y);
                    const int out = StandingOut(with, without, cell);
                    QVERIFY2(out >= RingArea(CellSize, 2),
                             qPrintable(QStringLiteral("%1 at (%2, %3): %4 pixels stand out, %5 needed")
                                            .arg(CodeNames[code])
                                            .arg(x)
                                            .arg(y)
                                            .arg(out)
                                            .arg(RingArea(CellSize, 2))));
                    // Inside the cell only: the lines and the other cells stay.
                    QImage outside = with;
                    QImage outsideWithout = without;
                    for (QImage* picture : {&outside, &outsideWithout}) {
                        QPainter painter(picture);
                        painter.fillRect(cell, Qt::black);
                    }
                    QVERIFY2(outside == outsideWithout, "the frame reaches outside its cell");
                }
            }
        }
    }

    // The same painter at twice the density, with the pictures drawn for it.
    void standsOutAtTwiceTheDensity()
    {
        constexpr int Ratio = 2;
        const auto load = [](const QString& name) {
            QImage picture(QStringLiteral(":/assets/%1@2x.png").arg(name));
            picture.setDevicePixelRatio(Ratio);
            return picture;
        };
        const BoardPainter painter(load("sea"), {load("deck"), load("hit"), load("mark"), load("miss")});
        for (std::uint8_t code : {CellWater, CellDeck, CellHit, CellMark, CellMiss}) {
            const CellGrid view = Filled(code);
            const auto paint = [&](bool cursorAt, int x, int y) {
                QImage picture(QSize(BoardSide, BoardSide) * Ratio, QImage::Format_RGB32);
                picture.setDevicePixelRatio(Ratio);
                QPainter p(&picture);
                painter.Paint(p, view, QRect(0, 0, BoardSide, BoardSide));
                if (cursorAt)
                    BoardPainter::PaintCursor(p, x, y);
                return picture;
            };
            const QImage without = paint(false, 0, 0);
            for (int y = 0; y < (code == CellWater ? GridSize : 1); ++y)
                for (int x = 0; x < (code == CellWater ? GridSize : 1); ++x) {
                    const QRect cell(CellRect(x, y).topLeft() * Ratio, CellRect(x, y).size() * Ratio);
                    const int out = StandingOut(paint(true, x, y), without, cell);
                    QVERIFY2(out >= RingArea(CellSize * Ratio, 2 * Ratio),
                             qPrintable(QStringLiteral("%1 at (%2, %3): %4 device pixels stand out")
                                            .arg(CodeNames[code])
                                            .arg(x)
                                            .arg(y)
                                            .arg(out)));
                }
        }
    }

    // Never on the start picture or under a message, the victory's
    // included; gone at a press of the mouse on the board, back at the next key.
    void showsOnlyWhereTheBoardIsInView()
    {
        Window()->Match().SetShotDelay(60000);
        const QImage start = Grab();
        QTest::keyClick(Window()->windowHandle(), Qt::Key_Down);
        QCOMPARE(Grab(), start);

        OnePlayerButtonOf()->click();
        const QImage message = Grab();
        QTest::keyClick(Window()->windowHandle(), Qt::Key_Down);
        QCOMPARE(Grab(), message);

        ClickMessage();
        const QImage placing = Grab();
        QTest::keyClick(Window()->windowHandle(), Qt::Key_Down);
        QVERIFY(Grab() != placing);
        ClickCell(0, 5); // water: nothing to take, but the frame goes
        QCOMPARE(Grab(), placing);
        QTest::keyClick(Window()->windowHandle(), Qt::Key_Right);
        QVERIFY(Grab() != placing);

        // To the victory, every deck of the computer marked and fired, the
        // cursor brought back by a key just before.
        FinishButtonOf()->click();
        ClickMessage();
        for (const QPoint& deck : CellsOf(State().boards[2], CellDeck))
            ClickCell(deck.x(), deck.y());
        QTest::keyClick(Window()->windowHandle(), Qt::Key_Down);
        QVERIFY(Match().CursorInView());
        FinishButtonOf()->click();
        QVERIFY(!State().active);
        QVERIFY(!Match().CursorInView());
        const QImage victory = Grab();
        QTest::keyClick(Window()->windowHandle(), Qt::Key_Up);
        QCOMPARE(Grab(), victory);
        ClickCell(19, 19); // hides the cursor for good: the board looks no different
        QVERIFY(!Match().Input().cursor.shown);
        QCOMPARE(Grab(), victory);
    }
};

QTEST_MAIN(CursorFrameTest)
#include "cursor_frame_test.moc"
