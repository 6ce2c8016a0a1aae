// The main window as start-up leaves it: every component at its place, the
// start picture on the board, the board drawn cell by cell from the view grid,
// and the one pixel → cell conversion.
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>

#include "board_input.h"
#include "computer.h"
#include "splash.h"
#include "texts.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

// Bringing grabbed and expected pictures to one pixel format matters because QImage's == treats
// images of different formats as unequal, even when they look the same.
QImage Rgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage Picture(const QString& path)
{
    return Rgb(QImage(path));
}

// What cell code c must look like on screen; a null image for "nothing painted".
QImage ExpectedCell(int x, int y, std::uint8_t code)
{
    // The pictures are function-local statics, so they are decoded once, on the first call, and
    // not again for each of the cells that a test compares.
    static const QImage sea = Picture(QStringLiteral(":/assets/sea.png"));
    // The order follows the cell codes: entry 0 belongs to cellDeck and the last entry to
    // cellMiss, since the lookup below uses code - 1. A new code or a changed order has to be
    // carried over here.
    static const QImage images[4] = {Picture(QStringLiteral(":/assets/deck.png")),
                                     Picture(QStringLiteral(":/assets/hit.png")),
                                     Picture(QStringLiteral(":/assets/mark.png")),
                                     Picture(QStringLiteral(":/assets/miss.png"))};
    if (code == cellWater) {
        // Water is not one repeated tile: each cell shows its own 20 × 20 cut-out of the sea
        // picture. Cell (3, 2) gives tile 43, so the cut starts at column 43 % 20 = 3 and row 43 /
        // 20 = 2, which is pixel (60, 40).
        const int tile = x + 20 * y;
        return sea.copy(20 * (tile % 20), 20 * (tile / 20), 20, 20);
    }
    if (code >= cellDeck && code <= cellMiss)
        return images[code - 1];
    return {};
}

// Renders the board widget itself instead of reading the screen, so Panel3, a sibling on the same
// parent, cannot cover it. The pixel positions used by the tests hold for a device pixel ratio of
// 1.
QImage GrabBoard()
{
    return Rgb(Form1->DrawGrid1->grab().toImage());
}

} // namespace

// Each test row gets a freshly started program, because the tests change globals such as ViewGrid
// and GameState and some close the window. Qt Test calls a _data function before init() has run
// for its rows, so the tables hold names and numbers and must not reach into Form1.
class TMainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseProgramStyle(); }
    void init() { QVERIFY(StartProgram()); }
    void cleanup()
    {
        // Ending the program comes first, so that only windows which outlive it count as left
        // open.
        EndProgram();
        QVERIFY2(WindowsLeftOpen().isEmpty(), qPrintable(WindowsLeftOpen() + " left open"));
    }

    void components_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<bool>("visible");
        // Places are relative to the parent. Panel1 is 425 wide and Panel2 starts at x = 425 with
        // a width of 100, which together fill the 525 pixels of the window.
        QTest::newRow("Panel1") << "Panel1" << "Form1" << QRect(0, 0, 425, 424) << true;
        QTest::newRow("DrawGrid1") << "DrawGrid1" << "Panel1" << QRect(2, 2, 421, 420) << true;
        QTest::newRow("Panel3") << "Panel3" << "Panel1" << QRect(119, 180, 185, 41) << false;
        QTest::newRow("Panel2") << "Panel2" << "Form1" << QRect(425, 0, 100, 424) << true;
        QTest::newRow("Image1") << "Image1" << "Panel2" << QRect(2, 2, 96, 420) << true;
        QTest::newRow("SpeedButton1") << "SpeedButton1" << "Panel2" << QRect(11, 8, 80, 25) << true;
        QTest::newRow("SpeedButton2") << "SpeedButton2" << "Panel2" << QRect(11, 40, 80, 25) << true;
        QTest::newRow("SpeedButton3") << "SpeedButton3" << "Panel2" << QRect(11, 72, 80, 25) << true;
        QTest::newRow("SpeedButton4") << "SpeedButton4" << "Panel2" << QRect(11, 104, 80, 25) << true;
        QTest::newRow("SpeedButton5") << "SpeedButton5" << "Panel2" << QRect(11, 216, 80, 25) << false;
        QTest::newRow("SpeedButton6") << "SpeedButton6" << "Panel2" << QRect(11, 360, 80, 25) << true;
        QTest::newRow("SpeedButton7") << "SpeedButton7" << "Panel2" << QRect(11, 392, 80, 25) << true;
    }

    void components()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, place);
        QFETCH(bool, visible);
        // The names can be resolved only here, once the window exists. A name missing from this
        // table yields a null pointer, which the check on the widget reports before it is used.
        const QHash<QString, QWidget*> byName{
            {"Form1", Form1},
            {"Panel1", Form1->Panel1},
            {"DrawGrid1", Form1->DrawGrid1},
            {"Panel3", Form1->Panel3},
            {"Panel2", Form1->Panel2},
            {"Image1", Form1->Image1},
            {"SpeedButton1", Form1->SpeedButton1},
            {"SpeedButton2", Form1->SpeedButton2},
            {"SpeedButton3", Form1->SpeedButton3},
            {"SpeedButton4", Form1->SpeedButton4},
            {"SpeedButton5", Form1->SpeedButton5},
            {"SpeedButton6", Form1->SpeedButton6},
            {"SpeedButton7", Form1->SpeedButton7},
        };
        QWidget* widget = byName.value(name);
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget(), byName.value(parent));
        QCOMPARE(widget->geometry(), place);
        // isVisible() is true only if all ancestors are shown too, so the visible rows also prove
        // that the window and its panels are up.
        QCOMPARE(widget->isVisible(), visible);
        // Nothing but the board view may take the keyboard from it.
        if (widget != Form1->DrawGrid1)
            QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    }

    void buttonsCarryTheirCaptionsAndHandlers_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("caption");
        QTest::newRow("1") << 1 << "Один игрок";
        QTest::newRow("2") << 2 << "Два игрока";
        QTest::newRow("3") << 3 << "Опции";
        QTest::newRow("4") << 4 << "Правила";
        QTest::newRow("5") << 5 << "Закончить";
        QTest::newRow("6") << 6 << "О программе";
        QTest::newRow("7") << 7 << "Выход";
    }

    // Each caption on the button that the window's layout names, and each
    // button's click doing what its caption says (the handlers' numbers differ).
    void buttonsCarryTheirCaptionsAndHandlers()
    {
        QFETCH(int, number);
        QFETCH(QString, caption);
        TFlatButton* buttons[] = {Form1->SpeedButton1, Form1->SpeedButton2, Form1->SpeedButton3, Form1->SpeedButton4,
                                  Form1->SpeedButton5, Form1->SpeedButton6, Form1->SpeedButton7};
        TFlatButton* button = buttons[number - 1];
        QCOMPARE(button->text(), caption);
        QVERIFY(button->autoRaise());
        QVERIFY(!button->autoFillBackground()); // the side picture shows through

        std::shared_ptr<TModalSeen> seen;
        // The watcher has to be set before the click: a modal dialog runs its own loop, and
        // click() returns only after the dialog is closed. For the other buttons the pointer stays
        // null, so only cases 3, 4 and 6 may use it.
        if (number == 3 || number == 4 || number == 6)
            seen = WhenModal(CloseDialog());
        button->click();
        switch (number) {
        case 1:
        case 2:
            QCOMPARE(GameState, std::uint8_t{gsMessage});
            QCOMPARE(VsComputer, std::uint8_t{number == 1});
            break;
        case 3:
            // Button and form numbers do not run in step: button 3 opens Form3, button 4 opens
            // Form2 and button 6 opens Form4.
            QCOMPARE(seen->window.data(), static_cast<QWidget*>(Form3));
            break;
        case 4:
            QCOMPARE(seen->window.data(), static_cast<QWidget*>(Form2));
            break;
        case 5:
            QCOMPARE(GameState, std::uint8_t{gsIdle}); // nothing to end before a match
            break;
        case 6:
            QCOMPARE(seen->window.data(), static_cast<QWidget*>(Form4));
            break;
        case 7:
            QVERIFY(!Form1->isVisible()); // no match: the program ends at once
            break;
        }
    }

    void window()
    {
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Залпоград"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Залпоград"));
        QCOMPARE(Form1->size(), QSize(525, 424));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(Form1->minimumSize(), QSize(525, 424));
        QCOMPARE(Form1->maximumSize(), QSize(525, 424));
        const Qt::WindowFlags flags = Form1->windowFlags();
        for (Qt::WindowType wanted : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                      Qt::WindowCloseButtonHint, Qt::CustomizeWindowHint})
            QVERIFY(flags.testFlag(wanted));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!Form1->windowIcon().isNull());
        QVERIFY(Form1->windowIcon().availableSizes().contains(QSize(32, 32)));
        QCOMPARE(Form1->palette().color(QPalette::Window), QColor(126, 170, 250));

        // 11-pixel characters in a face that has every letter the window shows.
        QCOMPARE(Form1->font().pixelSize(), 11);
        QVERIFY(Form1->Panel3->font().bold());
        // If a letter is missing, the message names the family that QFontInfo reports, which is
        // the font really in use and may differ from the one requested.
        const QFontMetrics metrics(Form1->font());
        for (QChar letter : QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"))
            QVERIFY2(metrics.inFont(letter), qPrintable(QFontInfo(Form1->font()).family()));
    }

    void startState()
    {
        QCOMPARE(ViewGrid, SplashGrid);
        QCOMPARE(GameState, std::uint8_t{gsIdle});
        QCOMPARE(Difficulty, std::uint8_t{2});
        // The caption is already in place although Panel3 is still hidden at this point.
        QCOMPARE(PanelCaption(), QStringLiteral("Игрок 1 расставьте корабли"));
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Осталось: "));
        QVERIFY(!Form1->Label1->isVisible());
        QVERIFY(!Form1->Label1->autoFillBackground());
        QCOMPARE(Form1->DrawGrid1->toolTip(), QString());
        // focusWidget() is null while no window of the application is active, so this also needs
        // the start to have activated the window.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->DrawGrid1));
        const std::pair<TTimerId, std::uint32_t> timers[] = {
            {TTimerId::Timer1, 3000}, {TTimerId::Timer2, 3000}, {TTimerId::Timer3, 3000}, {TTimerId::Timer4, 300}};
        for (auto [timer, interval] : timers) {
            QVERIFY(!Port().TimerRunning(timer));
            QCOMPARE(Port().TimerInterval(timer), interval);
        }
        // Centred across the screen, its top edge 30 pixels below the screen's.
        const QRect available = Form1->screen()->availableGeometry();
        // The frame, title bar included, is what gets centred, not the client area. The halving
        // rounds down: a 525-pixel frame on 1920 available pixels starts 697 pixels from the left
        // edge.
        const QRect frame = Form1->frameGeometry();
        QCOMPARE(frame.top(), available.top() + 30);
        QCOMPARE(frame.left(), available.left() + (available.width() - frame.width()) / 2);
    }

    void boardDrawsEveryCellFromTheView_data()
    {
        QTest::addColumn<bool>("startPicture");
        QTest::newRow("the start picture") << true;
        QTest::newRow("every code, and some no code at all") << false;
    }

    void boardDrawsEveryCellFromTheView()
    {
        QFETCH(bool, startPicture);
        if (!startPicture) {
            // The code changes by 1 to the right and by 3 downwards, so a board drawn with x and y
            // swapped would fail: cell (1, 0) holds 1 but cell (0, 1) holds 3.
            for (int x = 0; x < GridSize; ++x)
                for (int y = 0; y < GridSize; ++y)
                    ViewGrid[x][y] = static_cast<std::uint8_t>((x + 3 * y) % 7); // 5 and 6 are no code
            Form1->DrawGrid1->update();
        }
        const QImage board = GrabBoard();
        // Twenty cells of 20 pixels, each with a 1-pixel line, make 420; the width has one pixel
        // more.
        QCOMPARE(board.size(), QSize(421, 420));
        const QColor background = Form1->DrawGrid1->palette().color(QPalette::Base);
        int unpainted = 0;
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y) {
                const QRect square = CellRect(x, y);
                const QImage expected = ExpectedCell(x, y, ViewGrid[x][y]);
                // A value that is no cell code must leave the square in the plain background
                // colour, with no picture left over or picked by a wrong index.
                if (expected.isNull()) {
                    ++unpainted;
                    QImage empty(square.size(), QImage::Format_RGB32);
                    empty.fill(background);
                    QVERIFY2(board.copy(square) == empty, qPrintable(QStringLiteral("cell %1,%2").arg(x).arg(y)));
                } else {
                    QVERIFY2(board.copy(square) == expected, qPrintable(QStringLiteral("cell %1,%2").arg(x).arg(y)));
                }
            }
        // Guards the test itself: the start picture must consist of valid codes alone, while the
        // second row must really have reached the unpainted branch.
        QCOMPARE(unpainted > 0, !startPicture);
        // Silver lines right of and below every cell; the last pixel column is no cell's.
        for (int i = 0; i < 420; ++i)
            for (int line = 20; line < 420; line += 21) {
                QCOMPARE(board.pixelColor(line, i), QColor(192, 192, 192));
                QCOMPARE(board.pixelColor(i, line), QColor(192, 192, 192));
            }
        for (int y = 0; y < 420; ++y)
            QCOMPARE(board.pixelColor(420, y), background);
    }

    void sidePictureIsTheStretchedSeaTile()
    {
        const QImage tile = Picture(QStringLiteral(":/assets/sea.png")).copy(20, 0, 20, 20);
        const QImage side = Rgb(Form1->Image1->grab().toImage());
        // Sampling at the middle avoids the edges between stretched pixels. Source pixel (0, 0) is
        // looked up at (2, 10), from 2.4 and 10.5 cut to integers, and pixel (19, 19) at (93,
        // 409).
        QCOMPARE(side.size(), QSize(96, 420));
        // Stretched 4.8 × 21 times: the middle of each stretched pixel shows its source pixel.
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j)
                QCOMPARE(side.pixel(int((i + 0.5) * 96 / 20), int((j + 0.5) * 420 / 20)), tile.pixel(i, j));
    }

    void pixelToCell_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QPoint>("cell");
        QTest::newRow("first pixel") << QPoint(0, 0) << QPoint(0, 0);
        // A grid line belongs to the cell on its left or above it, as the pitch is 21: 20 / 21 is
        // 0, and 21 / 21 is 1.
        QTest::newRow("line right of and below cell 0") << QPoint(20, 20) << QPoint(0, 0);
        QTest::newRow("next cell") << QPoint(21, 21) << QPoint(1, 1);
        QTest::newRow("last cell's line") << QPoint(419, 419) << QPoint(19, 19);
        // 420 / 21 would be column 20, one past the last, so the extra pixel column has to give
        // (-1, -1), the answer for no cell.
        QTest::newRow("strip right of the last column") << QPoint(420, 5) << QPoint(-1, -1);
        QTest::newRow("below the board") << QPoint(5, 420) << QPoint(-1, -1);
        // Negative pixels need their own rows because C++ division rounds towards zero: -1 / 21 is
        // 0 and would pass for the first column.
        QTest::newRow("left of the board") << QPoint(-1, 5) << QPoint(-1, -1);
        QTest::newRow("above the board") << QPoint(5, -1) << QPoint(-1, -1);
        QTest::newRow("far right, held mouse") << QPoint(500, 5) << QPoint(-1, -1);
    }

    void pixelToCell()
    {
        QFETCH(QPoint, pixel);
        QFETCH(QPoint, cell);
        QCOMPARE(CellAt(pixel), cell);
        // Checks the way back as well. CellRect() leaves out the lines, so it is widened by one
        // pixel to the right and below: cell 0 then spans 0 to 20 and contains pixel 20.
        if (cell.x() >= 0)
            QVERIFY(CellRect(cell.x(), cell.y()).adjusted(0, 0, 1, 1).contains(pixel));
    }

    void counterIsSizedToItsText()
    {
        Port().SetCounterCaption(CounterCaption(24));
        Port().SetCounterVisible(true);
        QLabel* counter = Form1->Label1;
        QCOMPARE(counter->text(), QStringLiteral("Осталось: 24"));
        QCOMPARE(counter->pos(), QPoint(12, 200));
        // The label has to grow with its caption, which is longer now than the bare prefix it
        // holds at the start; at the old size the number could be cut off.
        QCOMPARE(counter->size(), counter->sizeHint());
        QVERIFY(counter->isVisible());
    }

    void boardHintIsItsTooltip()
    {
        Port().SetBoardHint(HintComputer);
        // The expected text is spelled out, not taken from HintComputer, so the wording of the
        // constant is tested too.
        QCOMPARE(Form1->DrawGrid1->toolTip(), QStringLiteral("Сейчас ходит компьютер"));
    }

    // The title bar's close box asks nothing, not even during a match, and
    // stops every timer of the game.
    void closeBoxEndsAtOnce()
    {
        Form1->SpeedButton2->click();
        // These two checks make sure that a match and its timer are really running; without them
        // the checks after closing could pass with nothing to stop.
        QVERIFY(GameActive);
        QVERIFY(Port().TimerRunning(TTimerId::Timer1));
        // Should a question appear after all, it is answered with No, so the test fails on the
        // checks below instead of waiting for a click. The watch must be ended by hand, since
        // normally no box comes.
        const auto box = WhenModal(AnswerNo());
        QVERIFY(Form1->close());
        StopWatching(box);
        QVERIFY(!box->answered);
        QVERIFY(!Form1->isVisible());
        QVERIFY(!Port().TimerRunning(TTimerId::Timer1));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TMainWindowTest)
#include "mainwindow_test.moc"
