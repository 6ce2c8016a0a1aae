// The port on Qt: its timers held to the table of timer rules that the
// virtual clock is held to (timer_contract.h), and the confirmation box it shows.
#include <QLabel>

#include "qt_port.h"

#include "key_map.h"
#include "modal_host.h"
#include "timer_contract.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

// The timers of a port built as the window builds it, from widgets of its
// own; ticks go to the case. Waits run the event loop in real time, bounded.
class QtTimerRig : public timercontract::TimerRig {
public:
    // Builds the port over this rig's own host window and modal host. Of the three calls only the
    // middle one does anything: it hands each tick to onTick, and a tick that comes while no
    // onTick is set is dropped.
    QtTimerRig()
    {
        port_ = std::make_unique<QtPort>(host_, modals_,
                                         QtPort::Calls{[](const QStringList&) {},
                                                       [this](TimerId timer) {
                                                           if (onTick)
                                                               onTick(timer);
                                                       },
                                                       [] {}});
    }

    GamePort& Port() override { return *port_; }
    std::uint32_t Interval(TimerId timer) const override { return std::uint32_t(Qt(timer)->interval()); }
    // QTimer gives -1 for a timer that is not running and 0 for one that is overdue.
    std::int64_t RemainingMs(TimerId timer) const override { return Qt(timer)->remainingTime(); }
    bool RunUntilDueWithin(TimerId timer, std::uint32_t ms) override
    {
        return QTest::qWaitFor(
            [&] {
                // A stopped timer reads -1, so the lower limit keeps it from passing as due. With
                // ms = 50, a reading of 120 waits on, while 50 or 0 ends the wait with true.
                const int left = Qt(timer)->remainingTime();
                return left >= 0 && left <= int(ms);
            },
            Bound);
    }
    bool RunUntil(const std::function<bool()>& done) override { return QTest::qWaitFor(done, Bound); }
    bool AskUntil(const std::function<bool()>& ready) override
    {
        // The watch has to be set before Confirm, which does not return until the box is answered.
        // ready is asked once more afterwards, so an answered box alone is not enough.
        const auto box = WhenModal(AnswerNo(), ready);
        port_->Confirm("?");
        return box->answered && ready();
    }
    bool ExactTimes() const override { return false; }

    // The port's own timers, among the children of the window it was given.
    const QTimer* Qt(TimerId timer) const
    {
        // Indexed by the number of the TimerId, so the order here must follow the enum, and each
        // string must equal the object name of a timer under host_.
        static const char* const names[] = {"placingMessageTimer", "turnMessageTimer", "computerTurnMessageTimer",
                                            "computerShotTimer"};
        return Part<QTimer>(&host_, names[static_cast<int>(timer)]);
    }

private:
    // Milliseconds, the limit of every qWaitFor here; a wait that reaches it returns false instead
    // of hanging.
    static constexpr int Bound = 10'000;
    QWidget host_;
    KeyMap keys_;
    // Takes references to host_ and keys_, so it must be declared after both. port_ comes last and
    // is therefore destroyed first, while the window and modal host it was given still exist.
    ModalHost modals_{host_, host_, keys_};
    std::unique_ptr<QtPort> port_;
};

} // namespace

class QtPortTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseProgramStyle(); }
    void cleanup()
    {
        EndModalWatches();
        EndProgram();
    }

    void timerContract_data()
    {
        // A row holds only an index, and the test calls Cases() again to look it up, so both calls
        // must give the same order.
        QTest::addColumn<int>("index");
        const auto cases = timercontract::Cases();
        for (std::size_t i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].name.c_str()) << int(i);
    }

    void timerContract()
    {
        QFETCH(int, index);
        QtTimerRig rig;
        timercontract::Notes notes;
        timercontract::Cases()[std::size_t(index)].run(rig, notes);
        // qFail records a failure without leaving the function, so one run reports every failed
        // note of a case.
        for (const std::string& failed : notes.failed)
            QTest::qFail(failed.c_str(), __FILE__, __LINE__);
    }

    void confirmation_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << "yes" << true;
        QTest::newRow("No") << "no" << false;
        QTest::newRow("Esc") << "esc" << false;
        QTest::newRow("Enter, the default") << "enter" << true;
    }

    void confirmation()
    {
        QFETCH(QString, answer);
        QFETCH(bool, yes);
        QVERIFY(StartProgram());
        QtTimerRig rig; // a port of its own, on a window of its own
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        // Runs while Confirm below is still waiting, so icon and buttons are copied out before the
        // answer closes the box.
        const auto box = WhenModal([&](QWidget* modal) {
            auto* messageBox = qobject_cast<QMessageBox*>(modal);
            icon = messageBox->icon();
            buttons = messageBox->standardButtons();
            if (answer == "yes")
                AnswerYes()(modal);
            else if (answer == "no")
                AnswerNo()(modal);
            else if (answer == "esc")
                AnswerEsc()(modal);
            else
                QTest::keyClick(KeyTarget(modal), Qt::Key_Return);
        });
        QCOMPARE(rig.Port().Confirm("Игра не закончена. Выйти?"), yes);
        QCOMPARE(box->title, QStringLiteral("Confirm"));
        QCOMPARE(box->text, QStringLiteral("Игра не закончена. Выйти?"));
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
    }
};

QTEST_MAIN(QtPortTest)
#include "qt_port_test.moc"
