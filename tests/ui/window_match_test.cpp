// Whole matches played through the real window: its buttons, the board view
// under the mouse, the message panel, the timers, and the confirmation boxes
// answered by clicking them.
#include <QLabel>
#include <QRadioButton>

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
    return ShotCounterOf()->isVisible() ? ShotCounterOf()->text() : QString();
}

bool NoTimerRuns()
{
    for (TimerId timer : {TimerId::PlacingMessage, TimerId::TurnMessage, TimerId::ComputerTurnMessage, TimerId::ComputerShot})
        if (TimerRunning(timer))
            return false;
    return true;
}

void MarkCells(const QList<QPoint>& cells, Qt::MouseButton button = Qt::LeftButton)
{
    for (const QPoint& cell : cells)
        ClickCell(cell.x(), cell.y(), button);
}

// The opponent's water cells that nobody has shot at yet.
QList<QPoint> UntriedWater(const Board& board, int count)
{
    return CellsOf(board, CellWater).mid(0, count);
}

} // namespace

class WindowMatchTest : public ProgramTest {
    Q_OBJECT

private slots:
    void onePlayerMatch()
    {
        Window()->Match().SetShotDelay(1); // the computer's salvo, quickly

        OnePlayerButtonOf()->click(); // no match under way: nothing to confirm
        QCOMPARE(State().phase, MatchPhase::Message);
        QVERIFY(MessagePanelOf()->isVisible());
        QCOMPARE(MessageCaption(), QStringLiteral("Игрок 1 расставьте корабли"));
        QCOMPARE(CountInView(CellWater), 400);
        QVERIFY(TimerRunning(TimerId::PlacingMessage));

        ClickMessage();
        QCOMPARE(State().phase, MatchPhase::Placing);
        QVERIFY(!MessagePanelOf()->isVisible());
        QVERIFY(!TimerRunning(TimerId::PlacingMessage));
        QVERIFY(FinishButtonOf()->isVisible());
        QCOMPARE(State().view, State().boards[1].grid);
        QCOMPARE(BoardViewOf()->toolTip(), Text(HintPlacing));

        FinishButtonOf()->click();
        QCOMPARE(MessageCaption(), QStringLiteral("Игрок 1 делайте ваш ход"));
        QVERIFY(!FinishButtonOf()->isVisible());
        QCOMPARE(CountIntactDecks(State().boards[2]), FleetDecks);
        QVERIFY(TimerRunning(TimerId::TurnMessage));

        ClickMessage();
        QCOMPARE(State().phase, MatchPhase::Aiming);
        QCOMPARE(Counter(), QStringLiteral("Осталось: 24"));
        QCOMPARE(BoardViewOf()->toolTip(), Text(HintAiming));
        QCOMPARE(CountInView(CellWater), 400); // the computer's decks stay hidden
        const QList<QPoint> decks = CellsOf(State().boards[2], CellDeck);

        // All decks but one, with a shot to spare: the fire question, No first.
        MarkCells(decks.mid(1));
        QCOMPARE(Counter(), QStringLiteral("Осталось: 1"));
        auto box = WhenModal(AnswerNo());
        FinishButtonOf()->click();
        QCOMPARE(box->title, QStringLiteral("Confirm"));
        QCOMPARE(box->text, Text(AskFire));
        QCOMPARE(State().phase, MatchPhase::Aiming);
        QCOMPARE(CountInView(CellMark), FleetDecks - 1);
        QCOMPARE(Counter(), QStringLiteral("Осталось: 1"));
        box = WhenModal(AnswerYes());
        FinishButtonOf()->click();
        QVERIFY(box->answered);
        QCOMPARE(State().phase, MatchPhase::Results);
        QCOMPARE(CountInView(CellHit), FleetDecks - 1);
        QCOMPARE(CountInView(CellDeck), 0);
        QVERIFY(!ShotCounterOf()->isVisible());
        QVERIFY(FinishButtonOf()->isVisible());

        // The computer's turn: its message, then its salvo marked tick by tick.
        FinishButtonOf()->click();
        QCOMPARE(MessageCaption(), QStringLiteral("Игрок 2 делайте ваш ход"));
        QVERIFY(TimerRunning(TimerId::ComputerTurnMessage));
        ClickMessage();
        QCOMPARE(BoardViewOf()->toolTip(), Text(HintComputer));
        QCOMPARE(Counter(), QStringLiteral("Осталось: 1"));
        QVERIFY(TimerRunning(TimerId::ComputerShot));
        QVERIFY(!FinishButtonOf()->isVisible());
        QTRY_COMPARE(State().phase, MatchPhase::Results);
        QCOMPARE(State().currentPlayer, std::uint8_t{2});
        QVERIFY(FinishButtonOf()->isVisible());
        QVERIFY(!ShotCounterOf()->isVisible());
        QVERIFY(!TimerRunning(TimerId::ComputerShot));
        // One shot for each deck the computer has left: one.
        QCOMPARE(CellsOf(State().boards[1], CellHit).size() + CellsOf(State().boards[1], CellMiss).size(), 1);
        QCOMPARE(CountInView(CellMark), 0);

        // Back to player 1, who sinks the last deck.
        FinishButtonOf()->click();
        QCOMPARE(MessageCaption(), QStringLiteral("Игрок 1 делайте ваш ход"));
        ClickMessage();
        QCOMPARE(Counter(), QStringLiteral("Осталось: %1").arg(CountIntactDecks(State().boards[1])));
        MarkCells({decks.first()});
        box = WhenModal(AnswerYes());
        FinishButtonOf()->click();
        StopWatching(box); // no question when the last shots were all marked
        QVERIFY(box->answered || State().shotsLeft == 0);
        QCOMPARE(MessageCaption(), QStringLiteral("Игрок 1 победил"));
        QVERIFY(MessagePanelOf()->isVisible());
        QVERIFY(!FinishButtonOf()->isVisible());
        QVERIFY(!ShotCounterOf()->isVisible());
        QVERIFY(!State().active);
        QVERIFY(NoTimerRuns());
        QCOMPARE(CountInView(CellHit), FleetDecks);

        // A won match: a new match asks nothing.
        box = WhenModal(AnswerNo());
        TwoPlayersButtonOf()->click();
        StopWatching(box);
        QVERIFY(!box->answered);
        QCOMPARE(MessageCaption(), QStringLiteral("Игрок 1 расставьте корабли"));
        QVERIFY(!AgainstTheComputer(State()));
    }

    void twoPlayerMatch()
    {
        TwoPlayersButtonOf()->click();
        ClickMessage();
        QCOMPARE(State().currentPlayer, std::uint8_t{1});
        ClickCell(16, 13, Qt::RightButton); // player 1 turns the T
        const Board fleet1 = State().boards[1];

        FinishButtonOf()->click();
        QCOMPARE(MessageCaption(), QStringLiteral("Игрок 2 расставьте корабли"));
        QCOMPARE(CountInView(CellWater), 400); // player 1's fleet is out of sight
        QVERIFY(FinishButtonOf()->isVisible());
        FinishButtonOf()->click(); // stands, but does nothing during the message
        QCOMPARE(State().phase, MatchPhase::Message);
        QCOMPARE(MessageCaption(), QStringLiteral("Игрок 2 расставьте корабли"));

        ClickMessage();
        QCOMPARE(State().currentPlayer, std::uint8_t{2});
        QCOMPARE(State().view, State().boards[2].grid);
        QCOMPARE(State().boards[1], fleet1);
        FinishButtonOf()->click();
        QCOMPARE(MessageCaption(), QStringLiteral("Игрок 1 делайте ваш ход"));
        QVERIFY(!FinishButtonOf()->isVisible());

        // Player 1: every deck of player 2 but one, and one shot into water; nothing to confirm.
        ClickMessage();
        QList<QPoint> aim = CellsOf(State().boards[2], CellDeck);
        const QPoint lastDeck = aim.takeLast();
        aim.append(UntriedWater(State().boards[2], 1));
        MarkCells(aim);
        QCOMPARE(State().shotsLeft, std::uint8_t{0});
        FinishButtonOf()->click();
        QCOMPARE(State().phase, MatchPhase::Results);
        QCOMPARE(CountInView(CellHit), FleetDecks - 1);
        QCOMPARE(CountInView(CellMiss), 1);

        // Player 2, with the right button.
        FinishButtonOf()->click();
        QCOMPARE(MessageCaption(), QStringLiteral("Игрок 2 делайте ваш ход"));
        QCOMPARE(CountInView(CellWater), 400);
        QVERIFY(TimerRunning(TimerId::TurnMessage));
        ClickMessage();
        QCOMPARE(BoardViewOf()->toolTip(), Text(HintAiming));
        QCOMPARE(Counter(), QStringLiteral("Осталось: 1")); // one deck of player 2's fleet is left
        const QList<QPoint> decks1 = CellsOf(State().boards[1], CellDeck);
        MarkCells({decks1.first()}, Qt::RightButton);
        QCOMPARE(Counter(), QStringLiteral("Осталось: 0"));
        FinishButtonOf()->click();
        QCOMPARE(CellsOf(State().boards[1], CellHit), QList<QPoint>{decks1.first()});
        QVERIFY(!TimerRunning(TimerId::ComputerShot));

        // Player 1 sinks the last deck, a shot or more to spare: Yes, then victory.
        FinishButtonOf()->click();
        ClickMessage();
        QCOMPARE(Counter(), QStringLiteral("Осталось: 23"));
        MarkCells({lastDeck});
        const auto box = WhenModal(AnswerYes());
        FinishButtonOf()->click();
        QCOMPARE(box->text, Text(AskFire));
        QCOMPARE(MessageCaption(), QStringLiteral("Игрок 1 победил"));
        QVERIFY(!State().active);
        QCOMPARE(CountIntactDecks(State().boards[2]), 0);
        QVERIFY(NoTimerRuns());
    }

    // While a match is under way the new-game and exit buttons ask first;
    // only Yes acts, and No (a click or Esc) leaves the match as it was.
    void confirmations_data()
    {
        QTest::addColumn<SideButton>("button");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("question");
        for (const char* answer : {"yes", "no", "esc"}) {
            QTest::addRow("one player, %s", answer) << SideButton::OnePlayer << answer << Text(AskNewGame);
            QTest::addRow("two players, %s", answer) << SideButton::TwoPlayers << answer << Text(AskNewGame);
            QTest::addRow("exit, %s", answer) << SideButton::Exit << answer << Text(AskExit);
        }
    }

    void confirmations()
    {
        QFETCH(SideButton, button);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        TwoPlayersButtonOf()->click();
        ClickMessage();
        ClickCell(16, 13, Qt::RightButton);
        const auto boards = State().boards;
        const CellGrid view = State().view;

        const auto box = WhenModal(answer == "yes" ? std::function<void(QWidget*)>(AnswerYes())
                                   : answer == "no" ? std::function<void(QWidget*)>(AnswerNo())
                                                    : std::function<void(QWidget*)>(AnswerEsc()));
        ButtonOf(button)->click();
        QVERIFY(box->answered);
        QCOMPARE(box->title, QStringLiteral("Confirm"));
        QCOMPARE(box->text, question);

        if (answer != "yes") {
            QVERIFY(Window()->isVisible());
            QCOMPARE(State().phase, MatchPhase::Placing);
            QVERIFY(!AgainstTheComputer(State()));
            QCOMPARE(State().boards, boards);
            QCOMPARE(State().view, view);
        } else if (button == SideButton::Exit) {
            QVERIFY(!Window()->isVisible());
        } else {
            QCOMPARE(State().phase, MatchPhase::Message);
            QCOMPARE(State().opponent.sharesScreen, button == SideButton::TwoPlayers);
            QCOMPARE(MessageCaption(), QStringLiteral("Игрок 1 расставьте корабли"));
            QVERIFY(TimerRunning(TimerId::PlacingMessage));
        }
    }

    // The message stands its time by itself as well.
    void messageEndsWhenItsTimerFires()
    {
        TimerOf(TimerId::PlacingMessage)->setInterval(1);
        OnePlayerButtonOf()->click();
        QTRY_COMPARE(State().phase, MatchPhase::Placing);
        QVERIFY(!MessagePanelOf()->isVisible());
        QVERIFY(!TimerRunning(TimerId::PlacingMessage));
    }

    // Dialogs and boxes run their own loop: the computer goes on marking,
    // and may finish its salvo, behind them.
    void computerGoesOnBehindADialog_data()
    {
        QTest::addColumn<SideButton>("button");
        QTest::newRow("about") << SideButton::About;
        QTest::newRow("rules") << SideButton::Rules;
        QTest::newRow("exit question") << SideButton::Exit;
    }

    void computerGoesOnBehindADialog()
    {
        QFETCH(SideButton, button);
        ReachComputerTurn(5);
        QCOMPARE(State().shotsLeft, std::uint8_t{FleetDecks});
        const auto seen = WhenModal(button == SideButton::Exit ? std::function<void(QWidget*)>(AnswerNo()) : CloseDialog(),
                                    [] { return State().phase == MatchPhase::Results; });
        ButtonOf(button)->click();
        QVERIFY(seen->answered);
        QCOMPARE(State().phase, MatchPhase::Results);
        QVERIFY(Window()->isVisible());
        QVERIFY(FinishButtonOf()->isVisible());
    }

    // A click on "Опции" queued behind the OK that closes the dialog comes in
    // while the dialog's own loop is still unwinding: it must neither open the
    // dialog again nor load the old level over the one just chosen.
    void optionsClickedAsTheyCloseKeepTheChoice()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        const auto seen = WhenModal([](QWidget*) {
            LevelGroupOf(OptionsDialogOf())->Item(0)->click();
            QTest::mouseClick(OkButtonOf(OptionsDialogOf()), Qt::LeftButton);
            QTest::mouseClick(OptionsButtonOf(), Qt::LeftButton);
        });
        OptionsButtonOf()->click();
        QVERIFY(seen->answered);
        QCOMPARE(Window()->Match().Level(), SkillLevel::Child);
        QVERIFY(!OptionsDialogOf()->isVisible());
    }

    // A new delay set while the computer marks: the rest of its salvo comes at
    // the new pace (at the old 3 s a shot it would take over a minute).
    void newDelayTakesOverARunningSalvo()
    {
        ReachComputerTurn(3000);
        const auto seen = WhenModal([](QWidget*) {
            DelayEditOf(OptionsDialogOf())->SetText(QStringLiteral("1"));
            QTest::mouseClick(OkButtonOf(OptionsDialogOf()), Qt::LeftButton);
        });
        OptionsButtonOf()->click();
        QVERIFY(seen->answered);
        QCOMPARE(std::uint32_t(TimerOf(TimerId::ComputerShot)->interval()), std::uint32_t{1});
        QTRY_COMPARE(State().phase, MatchPhase::Results);
    }

private:
    // A one-player match up to the computer's first salvo, just begun.
    void ReachComputerTurn(std::uint32_t computerDelay)
    {
        Window()->Match().SetShotDelay(computerDelay);
        OnePlayerButtonOf()->click();
        ClickMessage();
        FinishButtonOf()->click();
        ClickMessage();
        MarkCells(UntriedWater(State().boards[2], FleetDecks));
        FinishButtonOf()->click();
        FinishButtonOf()->click();
        ClickMessage();
        QCOMPARE(BoardViewOf()->toolTip(), Text(HintComputer));
        QVERIFY(TimerRunning(TimerId::ComputerShot));
    }

private slots:
    // A new match confirmed while a player places or aims shows, phase by
    // phase, what a match begun from the start picture shows: no counter and
    // no "Закончить" under its first message, and no counter while placing.
    void newMatchShowsNothingOfTheAbandonedOne_data()
    {
        QTest::addColumn<bool>("aiming");
        QTest::newRow("abandoned while placing") << false;
        QTest::newRow("abandoned while aiming") << true;
    }

    void newMatchShowsNothingOfTheAbandonedOne()
    {
        QFETCH(bool, aiming);
        const auto shown = [] {
            return QStringList{Counter(), FinishButtonOf()->isVisible() ? QStringLiteral("Закончить") : QString(),
                               MessagePanelOf()->isVisible() ? MessageCaption() : QString()};
        };
        OnePlayerButtonOf()->click();
        const QStringList freshMessage = shown();
        ClickMessage();
        const QStringList freshPlacing = shown();
        if (aiming) {
            FinishButtonOf()->click();
            ClickMessage();
            ClickCell(0, 0);
            QCOMPARE(Counter(), QStringLiteral("Осталось: 23"));
        }
        QVERIFY(FinishButtonOf()->isVisible());

        const auto box = WhenModal(AnswerYes());
        OnePlayerButtonOf()->click();
        QCOMPARE(box->text, Text(AskNewGame));
        QCOMPARE(shown(), freshMessage);
        QCOMPARE(shown(), (QStringList{QString(), QString(), QStringLiteral("Игрок 1 расставьте корабли")}));
        ClickMessage();
        QCOMPARE(shown(), freshPlacing);
        QCOMPARE(shown(), (QStringList{QString(), QStringLiteral("Закончить"), QString()}));
    }
};

QTEST_MAIN(WindowMatchTest)
#include "window_match_test.moc"
