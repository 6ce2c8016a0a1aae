// Placing ships with the mouse on the real board view: drags with the left
// and the middle button, turns with the right one, and drags that must end
// when their button comes up elsewhere, when a dialog opens, or when placing ends.
#include "splash.h"
#include "texts.h"
#include "ui_fixture.h"

using namespace uitest;

Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// The default fleet's ship 3: four decks in a row at (2 … 5, 10); ship 1 lies
// above it at (5 … 8, 5 … 6), ship 6 below it at (2, 17) and (3, 18).
constexpr std::uint8_t Ship3 = 3;

void StartPlacing(int mode)
{
    (mode == 1 ? Window()->OnePlayerButton() : Window()->TwoPlayersButton())->click();
    ClickMessage();
}

bool ViewShowsOwnBoard()
{
    return State().view == State().boards[State().currentPlayer].grid;
}

// Decks of ship `ship` as the shape table puts them at the ship's origin.
bool ShipLiesAt(const Board& board, std::uint8_t ship, int x, int y, int orientation)
{
    const ShipPlace& place = board.ships[ship];
    if (place.x != x || place.y != y || place.orientation != orientation)
        return false;
    const ShipShape& shape = ShipShapes[ship][orientation];
    for (int k = 0; k < shape.deckCount; ++k)
        if (board.grid[x + shape.dx[k]][y + shape.dy[k]] != CellDeck)
            return false;
    return CountIntactDecks(board) == FleetDecks;
}

// A window of another program, in effect: the board view never sees what lands there.
class Elsewhere : public QWidget {
protected:
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

} // namespace

class PlacingTest : public ProgramTest {
    Q_OBJECT

private slots:
    // Every window closed but the stand-in for another program's.
    void cleanup()
    {
        EndProgram();
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible() || window->inherits("Elsewhere"), qPrintable(window->windowTitle()));
    }

    void pressesOutsidePlacingChangeNothing()
    {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton}) {
            ClickCell(1, 1, button);
            ClickCell(5, 5, button);
        }
        QCOMPARE(State().view, SplashGrid);
        QVERIFY(!Dragging());
        QVERIFY(!Window()->FinishButton()->isVisible());
        QVERIFY(!Window()->MessagePanel()->isVisible());
    }

    void dragStopsAtTheLastLegalPlaceAndJumps_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }

    void dragStopsAtTheLastLegalPlaceAndJumps()
    {
        QFETCH(Qt::MouseButton, button);
        StartPlacing(2);
        const Board start = State().boards[1];

        PressCell(3, 10, button);
        QVERIFY(Dragging());
        QCOMPARE(State().boards[1], start); // a press alone moves nothing
        MoveToCell(3, 10);
        QCOMPARE(State().boards[1], start);

        // Down: legal through row 15; below it the ship would touch ship 6.
        const int expectedRow[] = {11, 12, 13, 14, 15, 15, 15, 15, 15};
        for (int row = 11; row <= 19; ++row) {
            MoveToCell(3, row);
            QVERIFY2(ShipLiesAt(State().boards[1], Ship3, 2, expectedRow[row - 11], 0), qPrintable(QString::number(row)));
            QVERIFY(ViewShowsOwnBoard());
        }
        // Off the board while the button holds the mouse: no cell, no move; back on, it follows again.
        QTest::mouseMove(Window()->Board(), QPoint(-15, PixelOfCell(3, 14).y()));
        QVERIFY(ShipLiesAt(State().boards[1], Ship3, 2, 15, 0));
        MoveToCell(3, 13);
        QVERIFY(ShipLiesAt(State().boards[1], Ship3, 2, 13, 0));

        // Up: stops at row 8, under ship 1 …
        for (int row = 12; row >= 5; --row)
            MoveToCell(3, row);
        QVERIFY(ShipLiesAt(State().boards[1], Ship3, 2, 8, 0));
        // … and one jump of the pointer carries it across ship 1.
        MoveToCell(3, 2);
        QVERIFY(ShipLiesAt(State().boards[1], Ship3, 2, 2, 0));
        QVERIFY(ShipLiesAt(State().boards[1], 1, 5, 5, 0));
        QVERIFY(ViewShowsOwnBoard());

        QTest::mouseRelease(Window()->Board(), button, {}, PixelOfCell(3, 2));
        QVERIFY(!Dragging());
        MoveToCell(9, 9); // moves without a button
        HoverPixel(PixelOfCell(9, 9));
        QVERIFY(ShipLiesAt(State().boards[1], Ship3, 2, 2, 0));
    }

    // The T-shaped ship 4 at (15, 12) fits in every orientation there, and
    // cell (16, 13) is one of its decks in all four.
    void rightPressesTurnThroughFourOrientations()
    {
        StartPlacing(1);
        const Board start = State().boards[1];
        for (int turn = 1; turn <= 4; ++turn) {
            ClickCell(16, 13, Qt::RightButton);
            QVERIFY2(ShipLiesAt(State().boards[1], 4, 15, 12, turn % 4), qPrintable(QString::number(turn)));
            QVERIFY(ViewShowsOwnBoard());
            QVERIFY(!Dragging());
        }
        QCOMPARE(State().boards[1], start);
    }

    void rightPressThatDoesNotFitChangesNothing()
    {
        // Ship 5, three decks in a row, put on the bottom row: turned, it would leave the board.
        StartPlacing(1);
        PressCell(8, 15);
        for (int row = 16; row <= 19; ++row)
            MoveToCell(8, row);
        QTest::mouseRelease(Window()->Board(), Qt::LeftButton, {}, PixelOfCell(8, 19));
        QVERIFY(ShipLiesAt(State().boards[1], 5, 7, 19, 0));
        const Board before = State().boards[1];
        ClickCell(8, 19, Qt::RightButton);
        QCOMPARE(State().boards[1], before);
        QVERIFY(ViewShowsOwnBoard());
    }

    void pressOnWaterOrTheStripChangesNothing()
    {
        StartPlacing(2);
        const Board start = State().boards[1];
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton}) {
            ClickCell(0, 0, button);
            ClickPixel(QPoint(420, PixelOfCell(19, 10).y()), button);
        }
        QCOMPARE(State().boards[1], start);
        QVERIFY(!Dragging());
    }

    // The middle button does not hold the mouse on every system: its release
    // may land anywhere, or never be seen. Either way the drag must not live
    // on into the next phase, moving a fleet that is out of view.
    void leftoverMiddleDragMovesNothingAfterPlacing_data()
    {
        QTest::addColumn<bool>("releasedElsewhere");
        QTest::newRow("released in another window") << true;
        QTest::newRow("release never seen") << false;
    }

    void leftoverMiddleDragMovesNothingAfterPlacing()
    {
        QFETCH(bool, releasedElsewhere);
        Elsewhere elsewhere;
        elsewhere.setGeometry(600, 600, 50, 50);
        elsewhere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
        Window()->activateWindow();

        StartPlacing(2);
        PressCell(3, 10, Qt::MiddleButton);
        MoveToCell(3, 12);
        QVERIFY(ShipLiesAt(State().boards[1], Ship3, 2, 12, 0));
        if (releasedElsewhere) {
            QTest::mouseRelease(&elsewhere, Qt::MiddleButton, {}, QPoint(10, 10));
            QVERIFY(!Dragging());
        }

        Window()->FinishButton()->click(); // player 1's placing ends
        QCOMPARE(MessageCaption(), QString::fromStdString(PlacingMessage(2)));
        const auto fleets = State().boards;
        for (int row = 0; row < 20; row += 3) {
            MoveToCell(3, row);
            HoverPixel(PixelOfCell(row, 3));
        }
        QCOMPARE(State().boards, fleets);
        QCOMPARE(CountInView(CellWater), 400);

        // Player 2 places next; player 1's leftover drag must not reach either board.
        ClickMessage();
        QCOMPARE(State().currentPlayer, std::uint8_t{2});
        for (int row = 0; row < 20; row += 3)
            MoveToCell(3, row);
        QCOMPARE(State().boards, fleets);
        QVERIFY(ViewShowsOwnBoard());
        if (!releasedElsewhere)
            QTest::mouseRelease(&elsewhere, Qt::MiddleButton, {}, QPoint(10, 10));
    }

    // A dialog takes the mouse from the board: the drag is over when it opens.
    void dialogOpenedDuringADragEndsIt_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("F1, rules") << "F1";
        QTest::newRow("options") << "options";
        QTest::newRow("about") << "about";
    }

    void dialogOpenedDuringADragEndsIt()
    {
        QFETCH(QString, opener);
        StartPlacing(1);
        PressCell(3, 10);
        QVERIFY(Dragging());
        bool draggingBehindDialog = true;
        const auto seen = WhenModal([&](QWidget* modal) {
            draggingBehindDialog = Dragging();
            CloseDialog()(modal);
        });
        if (opener == "F1") {
            QTest::keyClick(Window()->Board(), Qt::Key_F1);
        } else {
            (opener == "options" ? Window()->OptionsButton() : Window()->AboutButton())->click();
        }
        QVERIFY(seen->answered);
        QVERIFY(!draggingBehindDialog);
        // The button is still down as far as the mouse knows; the ship stays all the same.
        const Board before = State().boards[1];
        MoveToCell(3, 12);
        QCOMPARE(State().boards[1], before);
        QTest::mouseRelease(Window()->Board(), Qt::LeftButton, {}, PixelOfCell(3, 12));
    }

    void confirmationDuringADragEndsIt()
    {
        StartPlacing(2);
        PressCell(3, 10, Qt::MiddleButton);
        const auto seen = WhenModal(AnswerNo());
        Window()->OnePlayerButton()->click();
        QCOMPARE(seen->text, QString::fromStdString(AskNewGame));
        QVERIFY(!Dragging());
        const Board before = State().boards[1];
        MoveToCell(3, 12);
        QCOMPARE(State().boards[1], before);
        QTest::mouseRelease(Window()->Board(), Qt::MiddleButton, {}, PixelOfCell(3, 12));
    }
};

QTEST_MAIN(PlacingTest)
#include "placing_test.moc"
