// The mouse as a player's actions, on the real window: which press takes
// hold of a ship, turns it or marks a cell, which release or move lets go,
// which pixels are no cell, and that the message panel ends its message on
// any button. What the actions then do to a match (where a held ship may go,
// how a turn fits, how marks count) is proven headless, in tests/game.
#include <QSignalSpy>

#include "ui_fixture.h"

using namespace uitest;

Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// The default fleet, player 1's, as placing begins:
//   ship 1 at (5 … 7, 5) and (6 … 8, 6); ship 3, four decks at (2 … 5, 10);
//   ship 4, a T: (16, 12) over (15 … 17, 13), and (16, 13) is one of its decks
//   in every orientation; nothing in columns 18 and 19.
ShipPlace ShipOf(std::uint8_t ship)
{
    return State().boards[State().currentPlayer].ships[ship];
}

void StartPlacing(SideButton mode = SideButton::TwoPlayers)
{
    ButtonOf(mode)->click();
    ClickMessage();
    QCOMPARE(State().phase, MatchPhase::Placing);
}

void MarkCells(const QList<QPoint>& cells)
{
    for (const QPoint& cell : cells)
        ClickCell(cell.x(), cell.y());
}

// A pointer move over the board with `held` down, at any position, fractions
// and places off the board included: the board holds the mouse while a button is down.
void MoveHolding(QPointF pixel, Qt::MouseButtons held = Qt::LeftButton)
{
    QWidget* board = BoardViewOf();
    QMouseEvent move(QEvent::MouseMove, pixel, board->mapToGlobal(pixel), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(board, &move);
}

QPointF MiddleOf(int x, int y)
{
    return PixelOfCell(x, y);
}

// A window of another program, in effect: the board view never sees what lands there.
class Elsewhere : public QWidget {
protected:
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

} // namespace

class MouseTest : public ProgramTest {
    Q_OBJECT

private slots:
    // Left and middle take hold of the ship under the pointer; a move then
    // drags it by the pointer's change of cell. Right takes no hold.
    void pressTakesHoldAndAMoveDrags_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("holds");
        QTest::newRow("left") << Qt::LeftButton << true;
        QTest::newRow("middle") << Qt::MiddleButton << true;
        QTest::newRow("right") << Qt::RightButton << false;
    }

    void pressTakesHoldAndAMoveDrags()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, holds);
        StartPlacing();

        PressCell(3, 10, button);
        QCOMPARE(Dragging(), holds);
        const ShipPlace pressed = ShipOf(3);
        QCOMPARE(pressed == MakeShipPlace(2, 10, 0), holds); // a hold alone moves nothing; right turns
        MoveHolding(MiddleOf(3, 12), button);
        QCOMPARE(ShipOf(3), holds ? MakeShipPlace(2, 12, 0) : pressed);
        QCOMPARE(State().view, State().boards[1].grid);
        QTest::mouseRelease(BoardViewOf(), button, {}, PixelOfCell(3, 12));
        QVERIFY(!Dragging());
    }

    // The right button turns the ship under the pointer; pressed while the
    // left one drags, it turns the ship held, and the drag goes on until a
    // button comes up, the right one included.
    void rightPressTurnsAlsoDuringADrag()
    {
        StartPlacing();
        ClickCell(16, 13, Qt::RightButton);
        QCOMPARE(ShipOf(4), MakeShipPlace(15, 12, 1));
        QVERIFY(!Dragging());

        PressCell(16, 13, Qt::LeftButton);
        PressCell(16, 13, Qt::RightButton);
        QCOMPARE(ShipOf(4), MakeShipPlace(15, 12, 2));
        QVERIFY(Dragging());
        MoveHolding(MiddleOf(16, 15), Qt::LeftButton | Qt::RightButton);
        QCOMPARE(ShipOf(4), MakeShipPlace(15, 14, 2));
        QCOMPARE(State().view, State().boards[1].grid);

        QTest::mouseRelease(BoardViewOf(), Qt::RightButton, {}, PixelOfCell(16, 15));
        QVERIFY(!Dragging());
        MoveHolding(MiddleOf(16, 17), Qt::LeftButton);
        QCOMPARE(ShipOf(4), MakeShipPlace(15, 14, 2));
        QTest::mouseRelease(BoardViewOf(), Qt::LeftButton, {}, PixelOfCell(16, 17));
    }

    // A release of any button lets go, wherever it lands: on the board, on
    // the window beside it, or in another program's window, where the board
    // never sees it.
    void anyReleaseAnywhereLetsGo_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QString>("where");
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
            const char* name = button == Qt::LeftButton ? "left" : "middle";
            for (const char* where : {"on the board", "on the side panel", "in another window"})
                QTest::addRow("%s, %s", name, where) << button << QString(where);
        }
    }

    void anyReleaseAnywhereLetsGo()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QString, where);
        Elsewhere elsewhere;
        elsewhere.setGeometry(600, 500, 50, 50);
        elsewhere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
        StartPlacing();

        PressCell(3, 10, button);
        MoveHolding(MiddleOf(3, 11), button);
        QCOMPARE(ShipOf(3), MakeShipPlace(2, 11, 0));
        if (where == "on the board")
            QTest::mouseRelease(BoardViewOf(), button, {}, PixelOfCell(3, 11));
        else if (where == "on the side panel")
            QTest::mouseRelease(SidePanelOf(), button, {}, QPoint(50, 300));
        else
            QTest::mouseRelease(&elsewhere, button, {}, QPoint(10, 10));
        QVERIFY(!Dragging());
    }

    // No button down on a move: its release went where nobody saw it.
    void moveWithNoButtonLetsGo()
    {
        StartPlacing();
        PressCell(3, 10);
        HoverPixel(PixelOfCell(3, 12));
        QVERIFY(!Dragging());
        QCOMPARE(ShipOf(3), MakeShipPlace(2, 10, 0));
        QTest::mouseRelease(BoardViewOf(), Qt::LeftButton, {}, PixelOfCell(3, 12));
    }

    // The pixel column right of the last cell and every pixel off the board,
    // down to a fraction of one, are no cell: a held ship stays where it is,
    // though each would be a legal place if the pixel counted as the nearest
    // cell. The drag goes on, and back over the cells the ship follows again.
    void pixelsOffTheCellsAreNoCell_data()
    {
        QTest::addColumn<QPoint>("held"); // the cell taken hold of
        QTest::addColumn<QPointF>("pixel");
        QTest::addColumn<QPoint>("back"); // a cell that moves the ship one step
        QTest::newRow("the strip right of column 19") << QPoint(17, 13) << QPointF(420, MiddleOf(0, 13).y())
                                                      << QPoint(17, 14);
        QTest::newRow("left of the board") << QPoint(2, 10) << QPointF(-15, MiddleOf(0, 10).y()) << QPoint(2, 11);
        QTest::newRow("a fraction left of it") << QPoint(2, 10) << QPointF(-0.4, MiddleOf(0, 10).y()) << QPoint(2, 11);
        QTest::newRow("above the board") << QPoint(3, 10) << QPointF(MiddleOf(3, 0).x(), -15) << QPoint(3, 11);
    }

    void pixelsOffTheCellsAreNoCell()
    {
        QFETCH(QPoint, held);
        QFETCH(QPointF, pixel);
        QFETCH(QPoint, back);
        StartPlacing();
        const Board before = State().boards[1];
        PressCell(held.x(), held.y());
        QVERIFY(Dragging());
        MoveHolding(pixel);
        QCOMPARE(State().boards[1], before);
        QVERIFY(Dragging());
        MoveHolding(MiddleOf(back.x(), back.y()));
        QVERIFY(State().boards[1] != before);
        QTest::mouseRelease(BoardViewOf(), Qt::LeftButton, {}, PixelOfCell(back.x(), back.y()));
    }

    // While a salvo is marked every button marks a cell and unmarks it; a
    // press on the strip right of the last column marks nothing.
    void everyButtonMarksAndUnmarks_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }

    void everyButtonMarksAndUnmarks()
    {
        QFETCH(Qt::MouseButton, button);
        PlayToFirstSalvo();
        const CellGrid water = State().view;
        ClickCell(19, 7, button);
        QCOMPARE(State().view[19][7], std::uint8_t{CellMark});
        QVERIFY(!Dragging());
        ClickCell(19, 7, button);
        QCOMPARE(State().view, water);
        ClickPixel(QPoint(420, PixelOfCell(19, 7).y()), button);
        QCOMPARE(State().view, water);
    }

    // Two presses in quick succession, as the window system sends them, are
    // two presses: the second comes as a double click.
    void aDoubleClickActsAsTwoPresses()
    {
        StartPlacing();
        QWindow* window = Window()->windowHandle();
        const auto at = [](int x, int y) { return BoardViewOf()->mapTo(Window(), PixelOfCell(x, y)); };
        QTest::mouseDClick(window, Qt::RightButton, {}, at(16, 13));
        QCOMPARE(ShipOf(4), MakeShipPlace(15, 12, 2));

        FinishButtonOf()->click();
        ClickMessage();
        FinishButtonOf()->click();
        ClickMessage();
        QCOMPARE(State().phase, MatchPhase::Aiming);
        QSignalSpy acted(BoardViewOf(), &BoardView::Acted);
        QTest::mouseDClick(window, Qt::LeftButton, {}, at(4, 4));
        int marks = 0;
        for (const QList<QVariant>& signal : acted)
            marks += signal.at(0).value<Action>() == Action{ActionKind::PointerPress, {4, 4}};
        QCOMPARE(marks, 2);
        QCOMPARE(State().view[4][4], std::uint8_t{CellWater}); // marked, and unmarked
    }

    // Outside placing and a human's aiming, no button on the board changes
    // anything: not the start picture, not a message, not the results, not
    // the computer's salvo, not a match that is won.
    void pressesInOtherPhasesDoNothing_data()
    {
        QTest::addColumn<QString>("phase");
        for (const char* phase : {"start picture", "message", "results", "the computer aiming", "won"})
            QTest::newRow(phase) << QString(phase);
    }

    void pressesInOtherPhasesDoNothing()
    {
        QFETCH(QString, phase);
        if (phase == "message") {
            TwoPlayersButtonOf()->click();
        } else if (phase == "results") {
            PlayToFirstSalvo();
            MarkCells(CellsOf(State().boards[2], CellWater).mid(0, FleetDecks));
            FinishButtonOf()->click();
        } else if (phase == "won") {
            PlayToFirstSalvo();
            SinkTheFleetAtOnce();
        } else if (phase == "the computer aiming") {
            Window()->Match().SetShotDelay(60000); // no shot while the case looks
            StartPlacing(SideButton::OnePlayer);
            FinishButtonOf()->click();
            ClickMessage();
            MarkCells(CellsOf(State().boards[2], CellWater).mid(0, FleetDecks));
            FinishButtonOf()->click();
            FinishButtonOf()->click();
            ClickMessage();
            QVERIFY(State().ComputerAims());
        }
        const MatchState before = State();
        const std::map<QString, MatchPhase> phases{{"start picture", MatchPhase::Idle},
                                                   {"message", MatchPhase::Message},
                                                   {"results", MatchPhase::Results},
                                                   {"the computer aiming", MatchPhase::Aiming},
                                                   {"won", MatchPhase::Results}};
        QCOMPARE(before.phase, phases.at(phase));
        QCOMPARE(before.active, phase != "start picture" && phase != "won");
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton})
            for (const QPoint cell : {QPoint(0, 0), QPoint(6, 6), QPoint(16, 13)}) {
                ClickCell(cell.x(), cell.y(), button);
                QVERIFY(!Dragging());
            }
        QVERIFY(State() == before);
    }

    // A box or dialog takes the mouse from the board: what was held is let
    // go when it opens, and the button still down moves nothing after it.
    void aBoxOrDialogOpeningMidDragLetsGo_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("F1, rules") << "F1" << Qt::LeftButton;
        QTest::newRow("options") << "options" << Qt::LeftButton;
        QTest::newRow("about") << "about" << Qt::LeftButton;
        QTest::newRow("new-game question") << "one player" << Qt::MiddleButton;
    }

    void aBoxOrDialogOpeningMidDragLetsGo()
    {
        QFETCH(QString, opener);
        QFETCH(Qt::MouseButton, button);
        StartPlacing();
        PressCell(3, 10, button);
        QVERIFY(Dragging());
        bool draggingBehind = true;
        const auto seen = WhenModal([&](QWidget* modal) {
            draggingBehind = Dragging();
            if (qobject_cast<QMessageBox*>(modal))
                AnswerNo()(modal);
            else
                CloseDialog()(modal);
        });
        if (opener == "F1")
            QTest::keyClick(BoardViewOf(), Qt::Key_F1);
        else
            ButtonOf(opener == "options" ? SideButton::Options
                     : opener == "about" ? SideButton::About
                                         : SideButton::OnePlayer)
                ->click();
        QVERIFY(seen->answered);
        QVERIFY(!draggingBehind);
        const Board before = State().boards[1];
        MoveHolding(MiddleOf(3, 12), button);
        QCOMPARE(State().boards[1], before);
        QTest::mouseRelease(BoardViewOf(), button, {}, PixelOfCell(3, 12));
    }

    // The message between two phases ends on a press of any button on it.
    void messageEndsOnAnyButton_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }

    void messageEndsOnAnyButton()
    {
        QFETCH(Qt::MouseButton, button);
        OnePlayerButtonOf()->click();
        QCOMPARE(State().phase, MatchPhase::Message);
        QTest::mouseClick(MessagePanelOf(), button);
        QCOMPARE(State().phase, MatchPhase::Placing);
        QVERIFY(!MessagePanelOf()->isVisible());
    }
};

QTEST_MAIN(MouseTest)
#include "mouse_test.moc"
