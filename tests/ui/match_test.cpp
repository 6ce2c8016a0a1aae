// Whole matches played through the real window: its buttons, the board view
// under the mouse, the message panel, the timers, and the confirmation boxes
// answered by clicking them.
#include <QLabel>
#include <QRadioButton>

#include "board_input.h"
#include "computer.h"
#include "texts.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

QString Counter()
{
    return Form1->Label1->isVisible() ? Form1->Label1->text() : QString();
}

bool NoTimerRuns()
{
    for (TTimerId timer : {TTimerId::Timer1, TTimerId::Timer2, TTimerId::Timer3, TTimerId::Timer4})
        if (Port().TimerRunning(timer))
            return false;
    return true;
}

void MarkCells(const QList<QPoint>& cells, Qt::MouseButton button = Qt::LeftButton)
{
    for (const QPoint& cell : cells)
        ClickCell(cell.x(), cell.y(), button);
}

// The opponent's water cells that nobody has shot at yet.
QList<QPoint> UntriedWater(const TBoard& board, int count)
{
    return CellsOf(board, cellWater).mid(0, count);
}

} // namespace

class TMatchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseProgramStyle(); }
    void init() { QVERIFY(StartProgram()); }
    void cleanup()
    {
        EndProgram();
        QVERIFY2(WindowsLeftOpen().isEmpty(), qPrintable(WindowsLeftOpen() + " left open"));
    }

    void onePlayerMatch()
    {
        Port().SetTimerInterval(TTimerId::Timer4, 1); // the computer's salvo, quickly

        Form1->SpeedButton1->click(); // no match under way: nothing to confirm
        QCOMPARE(GameState, std::uint8_t{gsMessage});
        QVERIFY(Form1->Panel3->isVisible());
        QCOMPARE(PanelCaption(), QStringLiteral("Игрок 1 расставьте корабли"));
        QCOMPARE(CountInView(cellWater), 400);
        QVERIFY(Port().TimerRunning(TTimerId::Timer1));

        ClickPanel3();
        QCOMPARE(GameState, std::uint8_t{gsPlacing});
        QVERIFY(!Form1->Panel3->isVisible());
        QVERIFY(!Port().TimerRunning(TTimerId::Timer1));
        QVERIFY(Form1->SpeedButton5->isVisible());
        QCOMPARE(ViewGrid, Boards[1].Grid);
        QCOMPARE(Form1->DrawGrid1->toolTip(), Text(HintPlacing));

        Form1->SpeedButton5->click();
        QCOMPARE(PanelCaption(), QStringLiteral("Игрок 1 делайте ваш ход"));
        QVERIFY(!Form1->SpeedButton5->isVisible());
        QCOMPARE(CountIntactDecks(Boards[2]), FleetDecks);
        QVERIFY(Port().TimerRunning(TTimerId::Timer2));

        ClickPanel3();
        QCOMPARE(GameState, std::uint8_t{gsAiming});
        QCOMPARE(Counter(), QStringLiteral("Осталось: 24"));
        QCOMPARE(Form1->DrawGrid1->toolTip(), Text(HintAiming));
        QCOMPARE(CountInView(cellWater), 400); // the computer's decks stay hidden

        // A mark and its removal; the strip right of the last column is no cell.
        const QList<QPoint> decks = CellsOf(Boards[2], cellDeck);
        const QPoint water = UntriedWater(Boards[2], 1).first();
        ClickCell(water.x(), water.y());
        QCOMPARE(ViewGrid[water.x()][water.y()], std::uint8_t{cellMark});
        QCOMPARE(Counter(), QStringLiteral("Осталось: 23"));
        ClickCell(water.x(), water.y());
        QCOMPARE(ViewGrid[water.x()][water.y()], std::uint8_t{cellWater});
        ClickPixel(QPoint(420, 10));
        QCOMPARE(Counter(), QStringLiteral("Осталось: 24"));

        // All decks but one, with a shot to spare: the fire question, No first.
        MarkCells(decks.mid(1));
        QCOMPARE(Counter(), QStringLiteral("Осталось: 1"));
        auto box = WhenModal(AnswerNo());
        Form1->SpeedButton5->click();
        QCOMPARE(box->title, QStringLiteral("Confirm"));
        QCOMPARE(box->text, Text(AskFire));
        QCOMPARE(GameState, std::uint8_t{gsAiming});
        QCOMPARE(CountInView(cellMark), FleetDecks - 1);
        QCOMPARE(Counter(), QStringLiteral("Осталось: 1"));
        box = WhenModal(AnswerYes());
        Form1->SpeedButton5->click();
        QVERIFY(box->answered);
        QCOMPARE(GameState, std::uint8_t{gsResults});
        QCOMPARE(CountInView(cellHit), FleetDecks - 1);
        QCOMPARE(CountInView(cellDeck), 0);
        QVERIFY(!Form1->Label1->isVisible());
        QVERIFY(Form1->SpeedButton5->isVisible());

        // The computer's turn: its message, then its salvo marked tick by tick.
        Form1->SpeedButton5->click();
        QCOMPARE(PanelCaption(), QStringLiteral("Игрок 2 делайте ваш ход"));
        QVERIFY(Port().TimerRunning(TTimerId::Timer3));
        ClickPanel3();
        QCOMPARE(Form1->DrawGrid1->toolTip(), Text(HintComputer));
        QCOMPARE(Counter(), QStringLiteral("Осталось: 1"));
        QVERIFY(Port().TimerRunning(TTimerId::Timer4));
        QVERIFY(!Form1->SpeedButton5->isVisible());
        const TCellGrid beforeClick = ViewGrid;
        ClickCell(0, 0); // the human's clicks count for nothing now
        QCOMPARE(ViewGrid, beforeClick);
        QTRY_COMPARE(GameState, std::uint8_t{gsResults});
        QCOMPARE(CurPlayer, std::uint8_t{2});
        QVERIFY(Form1->SpeedButton5->isVisible());
        QVERIFY(!Form1->Label1->isVisible());
        QVERIFY(!Port().TimerRunning(TTimerId::Timer4));
        // One shot for each deck the computer has left: one.
        QCOMPARE(CellsOf(Boards[1], cellHit).size() + CellsOf(Boards[1], cellMiss).size(), 1);
        QCOMPARE(CountInView(cellMark), 0);

        // Back to player 1, who sinks the last deck.
        Form1->SpeedButton5->click();
        QCOMPARE(PanelCaption(), QStringLiteral("Игрок 1 делайте ваш ход"));
        ClickPanel3();
        QCOMPARE(Counter(), QStringLiteral("Осталось: %1").arg(CountIntactDecks(Boards[1])));
        MarkCells({decks.first()});
        box = WhenModal(AnswerYes());
        Form1->SpeedButton5->click();
        StopWatching(box); // no question when the last shots were all marked
        QVERIFY(box->answered || ShotsLeft == 0);
        QCOMPARE(PanelCaption(), QStringLiteral("Игрок 1 победил"));
        QVERIFY(Form1->Panel3->isVisible());
        QVERIFY(!Form1->SpeedButton5->isVisible());
        QVERIFY(!Form1->Label1->isVisible());
        QVERIFY(!GameActive);
        QVERIFY(NoTimerRuns());
        QCOMPARE(CountInView(cellHit), FleetDecks);

        // A won match: clicks lead nowhere, a new match asks nothing.
        const TCellGrid won = ViewGrid;
        ClickPanel3();
        ClickCell(0, 0);
        QCOMPARE(ViewGrid, won);
        QCOMPARE(PanelCaption(), QStringLiteral("Игрок 1 победил"));
        box = WhenModal(AnswerNo());
        Form1->SpeedButton2->click();
        StopWatching(box);
        QVERIFY(!box->answered);
        QCOMPARE(PanelCaption(), QStringLiteral("Игрок 1 расставьте корабли"));
        QVERIFY(!VsComputer);
    }

    void twoPlayerMatch()
    {
        Form1->SpeedButton2->click();
        ClickPanel3();
        QCOMPARE(CurPlayer, std::uint8_t{1});
        ClickCell(16, 13, Qt::RightButton); // player 1 turns the T
        const TBoard fleet1 = Boards[1];

        Form1->SpeedButton5->click();
        QCOMPARE(PanelCaption(), QStringLiteral("Игрок 2 расставьте корабли"));
        QCOMPARE(CountInView(cellWater), 400); // player 1's fleet is out of sight
        QVERIFY(Form1->SpeedButton5->isVisible());
        Form1->SpeedButton5->click(); // stands, but does nothing during the message
        QCOMPARE(GameState, std::uint8_t{gsMessage});
        QCOMPARE(PanelCaption(), QStringLiteral("Игрок 2 расставьте корабли"));

        ClickPanel3();
        QCOMPARE(CurPlayer, std::uint8_t{2});
        QCOMPARE(ViewGrid, Boards[2].Grid);
        QCOMPARE(Boards[1], fleet1);
        Form1->SpeedButton5->click();
        QCOMPARE(PanelCaption(), QStringLiteral("Игрок 1 делайте ваш ход"));
        QVERIFY(!Form1->SpeedButton5->isVisible());

        // Player 1: every deck of player 2 but one, and one shot into water; nothing to confirm.
        ClickPanel3();
        QList<QPoint> aim = CellsOf(Boards[2], cellDeck);
        const QPoint lastDeck = aim.takeLast();
        aim.append(UntriedWater(Boards[2], 1));
        MarkCells(aim);
        QCOMPARE(ShotsLeft, std::uint8_t{0});
        Form1->SpeedButton5->click();
        QCOMPARE(GameState, std::uint8_t{gsResults});
        QCOMPARE(CountInView(cellHit), FleetDecks - 1);
        QCOMPARE(CountInView(cellMiss), 1);

        // Player 2 marks with the right and the middle button alike.
        Form1->SpeedButton5->click();
        QCOMPARE(PanelCaption(), QStringLiteral("Игрок 2 делайте ваш ход"));
        QCOMPARE(CountInView(cellWater), 400);
        QVERIFY(Port().TimerRunning(TTimerId::Timer2));
        ClickPanel3();
        QCOMPARE(Form1->DrawGrid1->toolTip(), Text(HintAiming));
        QCOMPARE(Counter(), QStringLiteral("Осталось: 1")); // one deck of player 2's fleet is left
        const QList<QPoint> decks1 = CellsOf(Boards[1], cellDeck);
        MarkCells({decks1.first()}, Qt::RightButton);
        QCOMPARE(Counter(), QStringLiteral("Осталось: 0"));
        MarkCells({decks1.last()}, Qt::MiddleButton); // none left: no mark
        QCOMPARE(CountInView(cellMark), 1);
        Form1->SpeedButton5->click();
        QCOMPARE(CellsOf(Boards[1], cellHit), QList<QPoint>{decks1.first()});
        QVERIFY(!Port().TimerRunning(TTimerId::Timer4));

        // Player 1 sinks the last deck, a shot or more to spare: Yes, then victory.
        Form1->SpeedButton5->click();
        ClickPanel3();
        QCOMPARE(Counter(), QStringLiteral("Осталось: 23"));
        MarkCells({lastDeck});
        const auto box = WhenModal(AnswerYes());
        Form1->SpeedButton5->click();
        QCOMPARE(box->text, Text(AskFire));
        QCOMPARE(PanelCaption(), QStringLiteral("Игрок 1 победил"));
        QVERIFY(!GameActive);
        QCOMPARE(CountIntactDecks(Boards[2]), 0);
        QVERIFY(NoTimerRuns());
    }

    // While a match is under way the new-game and exit buttons ask first;
    // only Yes acts, and No (a click or Esc) leaves the match as it was.
    void confirmations_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("question");
        for (const char* answer : {"yes", "no", "esc"}) {
            QTest::addRow("one player, %s", answer) << 1 << answer << Text(AskNewGame);
            QTest::addRow("two players, %s", answer) << 2 << answer << Text(AskNewGame);
            QTest::addRow("exit, %s", answer) << 7 << answer << Text(AskExit);
        }
    }

    void confirmations()
    {
        QFETCH(int, button);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        Form1->SpeedButton2->click();
        ClickPanel3();
        ClickCell(16, 13, Qt::RightButton);
        const auto boards = Boards;
        const TCellGrid view = ViewGrid;

        const auto box = WhenModal(answer == "yes" ? std::function<void(QWidget*)>(AnswerYes())
                                   : answer == "no" ? std::function<void(QWidget*)>(AnswerNo())
                                                    : std::function<void(QWidget*)>(AnswerEsc()));
        TFlatButton* buttons[] = {Form1->SpeedButton1, Form1->SpeedButton2, nullptr, nullptr, nullptr, nullptr,
                                  Form1->SpeedButton7};
        buttons[button - 1]->click();
        QVERIFY(box->answered);
        QCOMPARE(box->title, QStringLiteral("Confirm"));
        QCOMPARE(box->text, question);

        if (answer != "yes") {
            QVERIFY(Form1->isVisible());
            QCOMPARE(GameState, std::uint8_t{gsPlacing});
            QVERIFY(!VsComputer);
            QCOMPARE(Boards, boards);
            QCOMPARE(ViewGrid, view);
        } else if (button == 7) {
            QVERIFY(!Form1->isVisible());
        } else {
            QCOMPARE(GameState, std::uint8_t{gsMessage});
            QCOMPARE(VsComputer, std::uint8_t{button == 1});
            QCOMPARE(PanelCaption(), QStringLiteral("Игрок 1 расставьте корабли"));
            QVERIFY(Port().TimerRunning(TTimerId::Timer1));
        }
    }

    // The message stands its time by itself as well.
    void messageEndsWhenItsTimerFires()
    {
        Port().SetTimerInterval(TTimerId::Timer1, 1);
        Form1->SpeedButton1->click();
        QTRY_COMPARE(GameState, std::uint8_t{gsPlacing});
        QVERIFY(!Form1->Panel3->isVisible());
        QVERIFY(!Port().TimerRunning(TTimerId::Timer1));
    }

    // Dialogs and boxes run their own loop: the computer goes on marking,
    // and may finish its salvo, behind them.
    void computerGoesOnBehindADialog_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("about") << 6;
        QTest::newRow("rules") << 4;
        QTest::newRow("exit question") << 7;
    }

    void computerGoesOnBehindADialog()
    {
        QFETCH(int, button);
        ReachComputerTurn(5);
        QCOMPARE(ShotsLeft, std::uint8_t{FleetDecks});
        const auto seen = WhenModal(button == 7 ? std::function<void(QWidget*)>(AnswerNo()) : CloseDialog(),
                                    [] { return GameState == gsResults; });
        (button == 6 ? Form1->SpeedButton6 : button == 4 ? Form1->SpeedButton4 : Form1->SpeedButton7)->click();
        QVERIFY(seen->answered);
        QVERIFY2(!seen->gaveUp, "the computer's salvo did not end behind the dialog");
        QCOMPARE(GameState, std::uint8_t{gsResults});
        QVERIFY(Form1->isVisible());
        QVERIFY(Form1->SpeedButton5->isVisible());
    }

    // The options exchange loads the dialog from the game, and stores only on OK.
    void optionsExchange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<std::uint32_t>("delay");
        QTest::addColumn<int>("difficulty");
        QTest::newRow("OK") << "1200" << 0 << true << std::uint32_t{1200} << 0;
        QTest::newRow("OK, too long") << "5000" << 1 << true << std::uint32_t{3000} << 1;
        QTest::newRow("OK, no number") << "abc" << 1 << true << std::uint32_t{1} << 1;
        QTest::newRow("Cancel") << "1200" << 0 << false << std::uint32_t{300} << 2;
    }

    void optionsExchange()
    {
        QFETCH(QString, typed);
        QFETCH(int, level);
        QFETCH(bool, ok);
        QFETCH(std::uint32_t, delay);
        QFETCH(int, difficulty);
        int shownLevel = -1;
        QString shownDelay;
        const auto seen = WhenModal([&](QWidget*) {
            shownLevel = Form3->itemIndex();
            shownDelay = Form3->delayText();
            Form3->SpinEdit1->setText(typed);
            Form3->RadioGroup1->item(level)->click();
            QTest::mouseClick(ok ? Form3->RxSpeedButton1 : Form3->RxSpeedButton2, Qt::LeftButton);
        });
        Form1->SpeedButton3->click();
        QCOMPARE(seen->window.data(), static_cast<QWidget*>(Form3));
        QCOMPARE(shownLevel, 2);
        QCOMPARE(shownDelay, QStringLiteral("300"));
        QCOMPARE(Port().TimerInterval(TTimerId::Timer4), delay);
        QCOMPARE(int(Difficulty), difficulty);
    }

    // A new delay set while the computer marks: the rest of its salvo comes at
    // the new pace (at the old 3 s a shot it would take over a minute).
    void newDelayTakesOverARunningSalvo()
    {
        ReachComputerTurn(3000);
        const auto seen = WhenModal([](QWidget*) {
            Form3->SpinEdit1->setText(QStringLiteral("1"));
            QTest::mouseClick(Form3->RxSpeedButton1, Qt::LeftButton);
        });
        Form1->SpeedButton3->click();
        QVERIFY(seen->answered);
        QCOMPARE(Port().TimerInterval(TTimerId::Timer4), std::uint32_t{1});
        QTRY_COMPARE(GameState, std::uint8_t{gsResults});
    }

private:
    // A one-player match up to the computer's first salvo, just begun.
    void ReachComputerTurn(std::uint32_t computerDelay)
    {
        Port().SetTimerInterval(TTimerId::Timer4, computerDelay);
        Form1->SpeedButton1->click();
        ClickPanel3();
        Form1->SpeedButton5->click();
        ClickPanel3();
        MarkCells(UntriedWater(Boards[2], FleetDecks));
        Form1->SpeedButton5->click();
        Form1->SpeedButton5->click();
        ClickPanel3();
        QCOMPARE(Form1->DrawGrid1->toolTip(), Text(HintComputer));
        QVERIFY(Port().TimerRunning(TTimerId::Timer4));
    }
};

QTEST_MAIN(TMatchTest)
#include "match_test.moc"
