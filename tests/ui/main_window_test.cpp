// The main window as start-up leaves it: every component at its place, the
// start picture on the board, the board drawn cell by cell from the view grid,
// and the one pixel → cell conversion.
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>

#include "computer.h"
#include "splash.h"
#include "texts.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

// QImage equality also requires equal pixel formats, so the grabs and loaded pictures compared
// with == all go through here first. RGB32 also carries no transparency, leaving just the colours
// to compare.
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
    // Static, so the pictures are loaded on the first call and kept, rather than read again for
    // each of the board's cells.
    static const QImage sea = Picture(QStringLiteral(":/assets/sea.png"));
    // The order matters: index 0 belongs to CellDeck and index 3 to CellMiss, since the lookup
    // below is code - 1. A new cell code between them needs its picture inserted at the same
    // place.
    static const QImage images[4] = {Picture(QStringLiteral(":/assets/deck.png")),
                                     Picture(QStringLiteral(":/assets/hit.png")),
                                     Picture(QStringLiteral(":/assets/mark.png")),
                                     Picture(QStringLiteral(":/assets/miss.png"))};
    if (code == CellWater) {
        // Water shows a different piece of the sea picture in each cell. Cell (3, 2) gives tile
        // 43, cut from pixel 20 * 3 = 60 across and 20 * 2 = 40 down, so the cells together show
        // the whole picture with grid lines between the pieces.
        const int tile = x + 20 * y;
        return sea.copy(20 * (tile % 20), 20 * (tile / 20), 20, 20);
    }
    if (code >= CellDeck && code <= CellMiss)
        return images[code - 1];
    // Codes outside the known range end here, and the caller takes the null image as a cell that
    // must show bare background.
    return {};
}

// grab() renders the widget itself, not the screen, so windows lying over the board do not matter.
// The pixel size checked by the callers holds at a device pixel ratio of 1.
QImage GrabBoard()
{
    return Rgb(BoardViewOf()->grab().toImage());
}

} // namespace

// The tests start matches, hide the window and move it without putting anything back, while others
// expect the start-up state. They therefore count on ProgramTest to give each one a fresh program.
// Slots ending in _data fill the rows for the slot of the same name.
class MainWindowTest : public ProgramTest {
    Q_OBJECT

private slots:
    // Each place is in the coordinates of the named parent, and both names must be keys of the
    // table in components(). The sizes have to add up: the panels are 425 + 100 = 525 wide, the
    // window width that window() checks.
    void components_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<bool>("visible");
        QTest::newRow("board panel") << "board panel" << "window" << QRect(0, 0, 425, 424) << true;
        // Leaves a border of two pixels all round inside the panel: 2 + 421 + 2 = 425 and 2 + 420
        // + 2 = 424.
        QTest::newRow("board view") << "board view" << "board panel" << QRect(2, 2, 421, 420) << true;
        QTest::newRow("message panel") << "message panel" << "board panel" << QRect(119, 180, 185, 41) << false;
        QTest::newRow("side panel") << "side panel" << "window" << QRect(425, 0, 100, 424) << true;
        QTest::newRow("side picture") << "side picture" << "side panel" << QRect(2, 2, 96, 420) << true;
        QTest::newRow("one player") << "one player" << "side panel" << QRect(11, 8, 80, 25) << true;
        QTest::newRow("two players") << "two players" << "side panel" << QRect(11, 40, 80, 25) << true;
        QTest::newRow("options") << "options" << "side panel" << QRect(11, 72, 80, 25) << true;
        QTest::newRow("rules") << "rules" << "side panel" << QRect(11, 104, 80, 25) << true;
        QTest::newRow("finish") << "finish" << "side panel" << QRect(11, 216, 80, 25) << false;
        QTest::newRow("about") << "about" << "side panel" << QRect(11, 360, 80, 25) << true;
        QTest::newRow("exit") << "exit" << "side panel" << QRect(11, 392, 80, 25) << true;
    }

    void components()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, place);
        QFETCH(bool, visible);
        // Built inside the test body because the widgets belong to the running program; the data
        // rows can carry just their names.
        const QHash<QString, QWidget*> byName{
            {"window", Window()},
            {"board panel", BoardPanelOf()},
            {"board view", BoardViewOf()},
            {"message panel", MessagePanelOf()},
            {"side panel", SidePanelOf()},
            {"side picture", SidePictureOf()},
            {"one player", OnePlayerButtonOf()},
            {"two players", TwoPlayersButtonOf()},
            {"options", OptionsButtonOf()},
            {"rules", RulesButtonOf()},
            {"finish", FinishButtonOf()},
            {"about", AboutButtonOf()},
            {"exit", ExitButtonOf()},
        };
        QWidget* widget = byName.value(name);
        // value() gives null for a name missing from the table, so a misspelt row stops here
        // instead of crashing below.
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget(), byName.value(parent));
        QCOMPARE(widget->geometry(), place);
        // isVisible() is true only when every ancestor is shown as well, so the visible rows also
        // prove that the window is up.
        QCOMPARE(widget->isVisible(), visible);
        // Nothing but the board view takes the keyboard by a click; the side
        // buttons take it by Tab alone.
        if (widget != BoardViewOf())
            QCOMPARE(widget->focusPolicy(), qobject_cast<FlatButton*>(widget) ? Qt::TabFocus : Qt::NoFocus);
    }

    void buttonsCarryTheirCaptionsAndHandlers_data()
    {
        QTest::addColumn<SideButton>("button");
        QTest::addColumn<QString>("caption");
        QTest::newRow("one player") << SideButton::OnePlayer << "Один игрок";
        QTest::newRow("two players") << SideButton::TwoPlayers << "Два игрока";
        QTest::newRow("options") << SideButton::Options << "Опции";
        QTest::newRow("rules") << SideButton::Rules << "Правила";
        QTest::newRow("finish") << SideButton::Finish << "Закончить";
        QTest::newRow("about") << SideButton::About << "О программе";
        QTest::newRow("exit") << SideButton::Exit << "Выход";
    }

    // Each caption on its button, and each button's click doing what its caption says.
    void buttonsCarryTheirCaptionsAndHandlers()
    {
        QFETCH(SideButton, button);
        QFETCH(QString, caption);
        FlatButton* flat = ButtonOf(button);
        QCOMPARE(flat->text(), caption);
        QVERIFY(flat->autoRaise());
        QVERIFY(!flat->autoFillBackground()); // the side picture shows through

        // Stays null for the buttons that open no dialog; only the three dialog cases below may
        // read it.
        std::shared_ptr<ModalSeen> seen;
        const bool opensDialog =
            button == SideButton::Options || button == SideButton::Rules || button == SideButton::About;
        // The watcher has to be in place before the click: a modal dialog that runs its own event
        // loop would keep click() from returning until something closed it.
        if (opensDialog)
            seen = WhenModal(CloseDialog());
        // click() works on a hidden button too, which the Finish row needs, since that button is
        // not shown before a match.
        flat->click();
        switch (button) {
        case SideButton::OnePlayer:
        case SideButton::TwoPlayers:
            // Both buttons lead to the same phase, so the next check is what tells the two kinds
            // of match apart.
            QCOMPARE(State().phase, MatchPhase::Message);
            QCOMPARE(AgainstTheComputer(State()), button == SideButton::OnePlayer);
            break;
        case SideButton::Options:
            QCOMPARE(seen->window.data(), static_cast<QWidget*>(OptionsDialogOf()));
            break;
        case SideButton::Rules:
            QCOMPARE(seen->window.data(), static_cast<QWidget*>(RulesDialogOf()));
            break;
        case SideButton::Finish:
            QCOMPARE(State().phase, MatchPhase::Idle); // nothing to end before a match
            break;
        case SideButton::About:
            QCOMPARE(seen->window.data(), static_cast<QWidget*>(AboutDialogOf()));
            break;
        case SideButton::Exit:
            QVERIFY(!Window()->isVisible()); // no match: the program ends at once
            break;
        }
    }

    void window()
    {
        QCOMPARE(Window()->windowTitle(), QStringLiteral("Залпоград"));
        // The taskbar shows the icon text; the desktop matches the ASCII names.
        QCOMPARE(Window()->windowIconText(), QStringLiteral("Залпоград"));
        QCOMPARE(QGuiApplication::applicationName(), QStringLiteral("zalpograd"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("io.github.zalpograd.zalpograd"));
        QCOMPARE(Window()->size(), QSize(525, 424));
        // Minimum and maximum both equal the size, which keeps the user from resizing the window;
        // the fixed places in components_data() rely on that.
        QCOMPARE(Window()->minimumSize(), QSize(525, 424));
        QCOMPARE(Window()->maximumSize(), QSize(525, 424));
        const Qt::WindowFlags flags = Window()->windowFlags();
        // With CustomizeWindowHint the default title bar decorations are turned off, so each one
        // wanted has to be set by name.
        for (Qt::WindowType wanted : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                      Qt::WindowCloseButtonHint, Qt::CustomizeWindowHint})
            QVERIFY(flags.testFlag(wanted));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!Window()->windowIcon().isNull());
        QVERIFY(Window()->windowIcon().availableSizes().contains(QSize(32, 32)));
        QCOMPARE(Window()->palette().color(QPalette::Window), QColor(126, 170, 250));

        // 11-pixel characters in a face that has every letter the window shows.
        QCOMPARE(Window()->font().pixelSize(), 11);
        QVERIFY(MessagePanelOf()->font().bold());
        const QFontMetrics metrics(Window()->font());
        // On failure the message names the family the font system really chose, which may differ
        // from the one asked for.
        for (QChar letter : QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"))
            QVERIFY2(metrics.inFont(letter), qPrintable(QFontInfo(Window()->font()).family()));
    }

    void startState()
    {
        QCOMPARE(State().view, SplashGrid);
        QCOMPARE(State().phase, MatchPhase::Idle);
        QCOMPARE(Window()->Match().Level(), SkillLevel::Student);
        // The caption is already set while the message panel is still hidden.
        QCOMPARE(MessageCaption(), QStringLiteral("Игрок 1 расставьте корабли"));
        QCOMPARE(ShotCounterOf()->text(), QStringLiteral("Осталось: "));
        QVERIFY(!ShotCounterOf()->isVisible());
        QVERIFY(!ShotCounterOf()->autoFillBackground());
        QCOMPARE(BoardViewOf()->toolTip(), QString());
        // The board has the keyboard from the start, without a click or a Tab first.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(BoardViewOf()));
        // Intervals are in milliseconds and must be set already, though no timer runs before a
        // match.
        const std::pair<TimerId, std::uint32_t> timers[] = {
            {TimerId::PlacingMessage, 3000},
            {TimerId::TurnMessage, 3000},
            {TimerId::ComputerTurnMessage, 3000},
            {TimerId::ComputerShot, 300},
        };
        for (auto [timer, interval] : timers) {
            QVERIFY(!TimerRunning(timer));
            QCOMPARE(std::uint32_t(TimerOf(timer)->interval()), interval);
        }
        // Centred across the screen, its top edge 30 pixels below the screen's.
        const QRect available = Window()->screen()->availableGeometry();
        // The frame includes the title bar and borders, so the outer edges are what is placed.
        // Integer division drops a half pixel: a frame 525 wide on 1920 pixels starts at 1395 / 2
        // = 697.
        const QRect frame = Window()->frameGeometry();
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
            // Any seven neighbouring cells in a row or column take all seven values. A step right
            // adds 1 and a step down adds 3, so a board drawn with x and y swapped would fail:
            // cell (1, 0) holds 1, cell (0, 1) holds 3.
            for (int x = 0; x < GridSize; ++x)
                for (int y = 0; y < GridSize; ++y)
                    SetUpState().view[x][y] = static_cast<std::uint8_t>((x + 3 * y) % 7); // 5 and 6 are no code
            BoardViewOf()->update();
        }
        const QImage board = GrabBoard();
        QCOMPARE(board.size(), QSize(421, 420));
        // The view's Base colour is what must remain wherever nothing is painted.
        const QColor background = BoardViewOf()->palette().color(QPalette::Base);
        int unpainted = 0;
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y) {
                const QRect square = CellRect(x, y);
                const QImage expected = ExpectedCell(x, y, State().view[x][y]);
                if (expected.isNull()) {
                    ++unpainted;
                    QImage empty(square.size(), QImage::Format_RGB32);
                    empty.fill(background);
                    QVERIFY2(board.copy(square) == empty, qPrintable(QStringLiteral("cell %1,%2").arg(x).arg(y)));
                } else {
                    QVERIFY2(board.copy(square) == expected, qPrintable(QStringLiteral("cell %1,%2").arg(x).arg(y)));
                }
            }
        // Guards the test itself: the start picture must have a known code in every cell, and the
        // made-up grid must really reach the unpainted case.
        QCOMPARE(unpainted > 0, !startPicture);
        // Silver lines right of and below every cell; the last pixel column is no cell's.
        for (int i = 0; i < 420; ++i)
            for (int line = 20; line < 420; line += 21) {
                QCOMPARE(board.pixelColor(line, i), QColor(192, 192, 192));
                QCOMPARE(board.pixelColor(i, line), QColor(192, 192, 192));
            }
        // Twenty cells of 20 pixels plus a line each take 20 * 21 = 420 columns, while the view is
        // 421 wide, so column 420 keeps the background.
        for (int y = 0; y < 420; ++y)
            QCOMPARE(board.pixelColor(420, y), background);
    }

    void sidePictureIsTheStretchedSeaTile()
    {
        // The second tile of the top row, the same piece that ExpectedCell() gives for water at
        // cell (1, 0).
        const QImage tile = Picture(QStringLiteral(":/assets/sea.png")).copy(20, 0, 20, 20);
        // The buttons are children of the side panel, not of the picture, so they do not appear in
        // this grab.
        const QImage side = Rgb(SidePictureOf()->grab().toImage());
        // The loop below samples middles because 4.8 is no whole number and edges depend on
        // rounding. Source column 0 is read at 2 and column 19 at 93; source row 0 at 10 and row
        // 19 at 409.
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
        // A grid line belongs to the cell on its left or above it, so 20 / 21 gives cell 0 and
        // pixel 21 starts cell 1.
        QTest::newRow("line right of and below cell 0") << QPoint(20, 20) << QPoint(0, 0);
        QTest::newRow("next cell") << QPoint(21, 21) << QPoint(1, 1);
        QTest::newRow("last cell's line") << QPoint(419, 419) << QPoint(19, 19);
        // This pixel is inside the widget but past the last cell, as 420 / 21 = 20, so a click can
        // really land here and must give no cell.
        QTest::newRow("strip right of the last column") << QPoint(420, 5) << QPoint(-1, -1);
        QTest::newRow("below the board") << QPoint(5, 420) << QPoint(-1, -1);
        // Negative pixels need a check of their own: in C++ -1 / 21 is 0, so division alone would
        // report the first column.
        QTest::newRow("left of the board") << QPoint(-1, 5) << QPoint(-1, -1);
        QTest::newRow("above the board") << QPoint(5, -1) << QPoint(-1, -1);
        QTest::newRow("far right, held mouse") << QPoint(500, 5) << QPoint(-1, -1);
    }

    void pixelToCell()
    {
        QFETCH(QPoint, pixel);
        QFETCH(QPoint, cell);
        QCOMPARE(CellAt(pixel), cell);
        // Ties CellAt() to CellRect(). The rectangle leaves out the grid line, so it is widened by
        // one pixel right and down: for cell 0 it then covers 0 to 20, which takes in pixel 20.
        // The (-1, -1) answers have no rectangle to check.
        if (cell.x() >= 0)
            QVERIFY(CellRect(cell.x(), cell.y()).adjusted(0, 0, 1, 1).contains(pixel));
    }

    void counterIsSizedToItsText()
    {
        PlayToFirstSalvo(); // player 1 aims with all 24 decks
        QLabel* counter = ShotCounterOf();
        QCOMPARE(counter->text(), QStringLiteral("Осталось: 24"));
        QCOMPARE(counter->pos(), QPoint(12, 200));
        // The text is longer than the one at start-up, so the label must have been resized after
        // the number was added, or its end could be cut off.
        QCOMPARE(counter->size(), counter->sizeHint());
        QVERIFY(counter->isVisible());
    }

    void boardHintIsItsTooltip()
    {
        // Checked first, so that the later text is known to come from the match reaching the
        // aiming turn.
        QVERIFY(BoardViewOf()->toolTip().isEmpty());
        PlayToFirstSalvo();
        QCOMPARE(BoardViewOf()->toolTip(), QStringLiteral("Левой кнопкой мыши пометьте места выстрелов"));
    }

    // Only the first showing shows the start picture and places the window.
    // Shown again, after a minimise or a hide, it keeps the match under way
    // (whose cells, were the start picture drawn over them, could be fired
    // at as marks) and the place the user moved it to.
    void laterShowingsKeepTheMatchAndThePlace_data()
    {
        QTest::addColumn<bool>("minimise");
        QTest::newRow("minimised and restored") << true;
        QTest::newRow("hidden and shown") << false;
    }

    void laterShowingsKeepTheMatchAndThePlace()
    {
        QFETCH(bool, minimise);
        PlayToFirstSalvo();
        // Puts a mark on the board, so the state compared later includes something the user did
        // and not just what starting a match produces.
        ClickCell(0, 0);
        QCOMPARE(State().phase, MatchPhase::Aiming);
        QCOMPARE(State().view[0][0], std::uint8_t{CellMark});
        // A full copy, taken after the mark; State() itself goes on changing with the program.
        const MatchState before = State();
        // Shifted both ways, so that neither the centring nor the 30-pixel top edge of the first
        // showing could give this position by chance.
        const QPoint movedTo = Window()->pos() + QPoint(-70, 45);
        Window()->move(movedTo);
        // The window system may carry out a move later than the call, so the position is polled
        // rather than read once.
        QTRY_COMPARE(Window()->pos(), movedTo);

        if (minimise) {
            Window()->setWindowState(Qt::WindowMinimized);
            QTRY_VERIFY(Window()->isMinimized());
            Window()->setWindowState(Qt::WindowNoState);
        } else {
            Window()->hide();
            Window()->show();
        }
        QVERIFY(QTest::qWaitForWindowExposed(Window()));
        // Lets events still queued by the showing be handled first; a start picture or a new
        // placement caused by them would then be seen by the checks below.
        QCoreApplication::processEvents();
        // The message singles out the case where the view went back to the start picture; other
        // differences fail with no added text.
        QVERIFY2(State() == before, State().view == SplashGrid ? "the start picture replaced the match" : "");
        QCOMPARE(Window()->pos(), movedTo);
    }

    // The title bar's close box asks nothing, not even during a match, and
    // stops every timer of the game.
    void closeBoxEndsAtOnce()
    {
        TwoPlayersButtonOf()->click();
        QVERIFY(State().active);
        // Without a timer known to be running, the last check of this test would prove nothing.
        QVERIFY(TimerRunning(TimerId::PlacingMessage));
        // Watches for a question that should not come. Were one to open, it would be answered No
        // and recorded, so the test would fail instead of hanging.
        const auto box = WhenModal(AnswerNo());
        QVERIFY(Window()->close());
        // Ends the watch before its result is read, as no dialog came to end it.
        StopWatching(box);
        QVERIFY(!box->answered);
        QVERIFY(!Window()->isVisible());
        QVERIFY(!TimerRunning(TimerId::PlacingMessage));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because a Q_OBJECT class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
