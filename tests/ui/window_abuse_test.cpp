// Random abuse of the real window: seeded mouse and key events go in through
// the window system's own entry, to the main window and to whatever box or
// dialog it has open, which is answered after a while. The computer shoots
// at a 1 ms delay so that matches run on. Every rule of a match must hold
// after every event, and nothing may crash (the sanitizer build runs this).
//
//   ZALPOGRAD_WINDOW_ABUSE_EVENTS  events in all (20,000 unless set)
//   ZALPOGRAD_WINDOW_ABUSE_SEED    the seed (a fixed one unless set)
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRandomGenerator>
#include <QWindow>

#include <optional>
#include <string>

#include "match_invariants.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

quint64 FromEnvironment(const char* name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

invariants::Shown ShownBy(MainWindow* window)
{
    return {!ShotCounterOf(window)->isHidden(),   ShotCounterOf(window)->text().toStdString(),
            !FinishButtonOf(window)->isHidden(),  !MessagePanelOf(window)->isHidden(),
            MessagePanelOf(window)->Caption().toStdString(), BoardViewOf(window)->toolTip().toStdString()};
}

constexpr Qt::Key Keys[] = {Qt::Key_Escape, Qt::Key_F1,   Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space,
                            Qt::Key_Tab,    Qt::Key_Up,   Qt::Key_Down,   Qt::Key_Left,  Qt::Key_Right,
                            Qt::Key_0,      Qt::Key_5,    Qt::Key_9,      Qt::Key_A,     Qt::Key_Backspace,
                            Qt::Key_Delete, Qt::Key_Home, Qt::Key_End,    Qt::Key_Minus, Qt::Key_F2,
                            Qt::Key_PageUp, Qt::Key_F4,   Qt::Key_F6};

// Plays the events. The main window's come from the test's own loop; an
// event that opens a box or dialog blocks there, as the window's handler runs
// the modal window's loop, and a chain of timer turns then plays events into
// the modal window from inside that loop and answers it after a while. Each
// turn schedules the next before it acts, so that a loop opened by the turn
// itself (a context menu) is served by the turns that follow.
class Abuser {
public:
    Abuser(quint64 seed, int events)
        : random_(seed), left_(events)
    {
        ScheduleModalTurn();
    }

    int Played() const { return played_; }
    int Restarts() const { return restarts_; }
    int ModalsOpened() const { return opened_; }
    int ModalsAnswered() const { return answered_; }
    const std::optional<std::string>& Failure() const { return failure_; }

    void Run()
    {
        while (left_ > 0 && !failure_) {
            if (!Window()->isVisible()) {
                // "Выход": the program would end here; start it anew.
                ++restarts_;
                EndProgram();
                StartProgram();
                Window()->Match().SetShotDelay(1);
            }
            // The options dialog may have set any delay; matches need the quick one.
            if (TimerOf(TimerId::ComputerShot)->interval() != 1)
                Window()->Match().SetShotDelay(1);
            Count();
            Act(Window()->windowHandle(), Window());
            Check();
            // Now and then real time passes, so that message timers fall due too.
            QTest::qWait(Below(20) == 0 ? 1 + Below(30) : 0);
        }
        stopped_ = true;
        while (QWidget* modal = QApplication::activeModalWidget()) {
            Answer(modal);
            QTest::qWait(1);
        }
    }

private:
    void Count()
    {
        --left_;
        ++played_;
    }

    void ScheduleModalTurn()
    {
        QTimer::singleShot(1, &guard_, [this] { ModalTurn(); });
    }

    // From inside a box's or dialog's loop: an event into it, or its answer.
    void ModalTurn()
    {
        if (stopped_)
            return;
        ScheduleModalTurn();
        if (QWidget* popup = QApplication::activePopupWidget()) {
            // A context menu of the spin edit or the rules' text: Esc closes it.
            Count();
            QTest::keyClick(popup, Qt::Key_Escape);
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            modalTurns_ = 0;
            return;
        }
        if (modalTurns_++ == 0)
            ++opened_;
        if (left_ <= 0 || failure_ || modalTurns_ > 1 + Below(40)) {
            Answer(modal);
            return;
        }
        Count();
        Act(modal->windowHandle(), modal);
        Check();
    }

    void Check()
    {
        if (failure_ || !Window() || !Window()->isVisible())
            return;
        if (auto broken = invariants::Broken(Window()->Match(), WindowTimers{}, ShownBy(Window())))
            failure_ = *broken + " after event " + std::to_string(played_);
    }

    int Below(int n) { return static_cast<int>(random_.bounded(n)); }

    QPoint SomewhereIn(QWidget* widget)
    {
        return {Below(widget->width()), Below(widget->height())};
    }

    // A point on one of the main window's side buttons or its message, so
    // that matches begin and go on, "Закончить" and the message most often;
    // otherwise anywhere.
    QPoint Target(QWidget* widget)
    {
        if (widget != Window() || Below(2) != 0)
            return SomewhereIn(widget);
        QWidget* const finish = FinishButtonOf();
        QWidget* const message = MessagePanelOf();
        QWidget* targets[] = {OnePlayerButtonOf(), TwoPlayersButtonOf(), OptionsButtonOf(),
                              RulesButtonOf(), AboutButtonOf(), ExitButtonOf(),
                              finish, finish, finish, finish, finish, message, message, message, message};
        QWidget* target = targets[Below(static_cast<int>(std::size(targets)))];
        if (!target->isVisible())
            return SomewhereIn(widget);
        return target->mapTo(widget, target->rect().center());
    }

    Qt::MouseButton AnyButton() { return Below(4) == 0 ? Qt::RightButton : Below(8) == 0 ? Qt::MiddleButton : Qt::LeftButton; }

    Qt::KeyboardModifiers AnyModifiers()
    {
        return Below(8) == 0 ? Qt::KeyboardModifiers(Qt::ShiftModifier) : Below(8) == 0 ? Qt::ControlModifier : Qt::NoModifier;
    }

    // One event through the window system's entry: a blocked window gets
    // nothing, and keys go to whichever widget has the keyboard.
    void Act(QWindow* window, QWidget* widget)
    {
        if (!window)
            return;
        const int roll = Below(100);
        if (roll < 35) {
            QTest::mouseClick(window, AnyButton(), AnyModifiers(), Target(widget));
        } else if (roll < 50) {
            const Qt::MouseButton button = AnyButton();
            buttonsHeld_ |= button;
            QTest::mousePress(window, button, {}, Target(widget));
        } else if (roll < 70) {
            QTest::mouseMove(window, SomewhereIn(widget));
        } else if (roll < 80) {
            const Qt::MouseButton button = buttonsHeld_ ? Qt::MouseButton(buttonsHeld_.toInt() & -buttonsHeld_.toInt())
                                                        : AnyButton();
            buttonsHeld_ &= ~button;
            QTest::mouseRelease(window, button, {}, SomewhereIn(widget));
        } else {
            QWindow* keyboard = QGuiApplication::focusWindow() ? QGuiApplication::focusWindow() : window;
            const Qt::Key key = Keys[Below(static_cast<int>(std::size(Keys)))];
            const int how = Below(6);
            if (how == 0)
                QTest::keyPress(keyboard, key, AnyModifiers());
            else if (how == 1)
                QTest::keyRelease(keyboard, key, AnyModifiers());
            else
                QTest::keyClick(keyboard, key, AnyModifiers());
        }
    }

    // Yes, No, OK, Cancel or Esc, as the window offers them.
    void Answer(QWidget* modal)
    {
        ++answered_;
        modalTurns_ = 0;
        buttonsHeld_ = {};
        QAbstractButton* button = nullptr;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            button = box->button(Below(2) ? QMessageBox::Yes : QMessageBox::No);
        else if (qobject_cast<RulesDialog*>(modal) || qobject_cast<AboutDialog*>(modal))
            button = OkButtonOf(modal);
        else if (qobject_cast<OptionsDialog*>(modal))
            button = Below(2) ? OkButtonOf(modal) : CancelButtonOf(modal);
        if (button && Below(4) != 0)
            QTest::mouseClick(modal->windowHandle(), Qt::LeftButton, {}, button->mapTo(modal, button->rect().center()));
        else if (QWindow* keyboard = QGuiApplication::focusWindow())
            QTest::keyClick(keyboard, Qt::Key_Escape);
        // Whatever held it open, it must not hang the run.
        if (QApplication::activeModalWidget() == modal && Below(8) == 0)
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
    }

    QRandomGenerator random_;
    int left_;
    int played_ = 0;
    int restarts_ = 0;
    int answered_ = 0;
    int opened_ = 0;
    int modalTurns_ = 0;
    Qt::MouseButtons buttonsHeld_;
    bool stopped_ = false;
    QObject guard_; // the pending turn dies with the driver
    std::optional<std::string> failure_;
};

} // namespace

class WindowAbuseTest : public ProgramTest {
    Q_OBJECT

private slots:
    void everyRuleHoldsUnderRandomInput()
    {
        const quint64 seed = FromEnvironment("ZALPOGRAD_WINDOW_ABUSE_SEED", 20'261'216);
        const auto events = static_cast<int>(FromEnvironment("ZALPOGRAD_WINDOW_ABUSE_EVENTS", 20'000));
        Window()->Match().SetShotDelay(1);
        Abuser abuser(seed, events);
        abuser.Run();
        QVERIFY2(!abuser.Failure(), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(
                                        QString::fromStdString(abuser.Failure().value_or("")))));
        QVERIFY(abuser.Played() >= events);
        QVERIFY(!QApplication::activeModalWidget());
        if (Window()->isVisible()) {
            const auto broken = invariants::Broken(Window()->Match(), WindowTimers{}, ShownBy(Window()));
            QVERIFY2(!broken, broken ? broken->c_str() : "");
        }
        qInfo("%d events; %d boxes and dialogs took events, %d of them answered by the driver; %d restarts after the exit",
              abuser.Played(), abuser.ModalsOpened(), abuser.ModalsAnswered(), abuser.Restarts());
    }
};

QTEST_MAIN(WindowAbuseTest)
#include "window_abuse_test.moc"
