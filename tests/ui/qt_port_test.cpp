// The game's timer rules kept by the Qt timer wrapper, and the confirmation
// box the port shows. The rules are the virtual clock's; the table is the same.
#include "ui_fixture.h"

using namespace uitest;

namespace {

constexpr int Interval = 400;
constexpr int Elapsed = 300; // the count has visibly run once the next tick is this close

enum class TimerStep { Start, SetSame, SetLonger, SetShorter };

} // namespace

Q_DECLARE_METATYPE(TimerStep)

class QtPortTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseProgramStyle(); }

    // What a running timer's count does when it is started or given an interval.
    void runningTimer_data()
    {
        QTest::addColumn<TimerStep>("action");
        QTest::addColumn<bool>("begunAfresh");
        QTest::addColumn<int>("interval");
        QTest::newRow("start again") << TimerStep::Start << false << Interval;
        QTest::newRow("the same interval") << TimerStep::SetSame << false << Interval;
        QTest::newRow("a longer interval") << TimerStep::SetLonger << true << 2000;
        QTest::newRow("a shorter interval") << TimerStep::SetShorter << true << 350;
    }

    void runningTimer()
    {
        QFETCH(TimerStep, action);
        QFETCH(bool, begunAfresh);
        QFETCH(int, interval);
        int ticks = 0;
        GameTimer timer(Interval, [&] { ++ticks; });
        timer.Start();
        QVERIFY(timer.Running());
        QTRY_VERIFY(timer.RemainingMs() <= Elapsed);
        QCOMPARE(ticks, 0);
        switch (action) {
        case TimerStep::Start:
            timer.Start();
            break;
        case TimerStep::SetSame:
            timer.SetInterval(Interval);
            break;
        case TimerStep::SetLonger:
        case TimerStep::SetShorter:
            timer.SetInterval(std::uint32_t(interval));
            break;
        }
        QVERIFY(timer.Running());
        QCOMPARE(timer.Interval(), std::uint32_t(interval));
        QCOMPARE(timer.RemainingMs() > Elapsed, begunAfresh);
    }

    void stoppedTimer()
    {
        GameTimer timer(Interval, [] {});
        QVERIFY(!timer.Running());
        timer.SetInterval(1000); // a new interval does not start it
        QVERIFY(!timer.Running());
        QCOMPARE(timer.Interval(), std::uint32_t{1000});
        timer.Start();
        QVERIFY(timer.RemainingMs() > 900); // one full interval from the start
    }

    // Ticks repeat until the handler stops its timer; a timer beside it that
    // goes on shows that no tick came after the stop.
    void ticksRepeatUntilStopped()
    {
        int ticks = 0;
        std::unique_ptr<GameTimer> timer;
        timer = std::make_unique<GameTimer>(1, [&] {
            if (++ticks == 3)
                timer->Stop();
        });
        int witness = 0;
        GameTimer beside(1, [&] { ++witness; });
        timer->Start();
        beside.Start();
        QTRY_VERIFY(witness >= 30);
        QCOMPARE(ticks, 3);
        QVERIFY(!timer->Running());
    }

    void ticksGoOnBehindAModalBox()
    {
        QVERIFY(StartProgram());
        int ticks = 0;
        GameTimer timer(1, [&] { ++ticks; });
        timer.Start();
        const auto box = WhenModal(AnswerNo(), [&] { return ticks >= 5; });
        QVERIFY(!Port().Confirm("Хотите начать новую партию?"));
        QVERIFY(!box->gaveUp);
        QVERIFY(ticks >= 5);
        EndProgram();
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
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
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
        QCOMPARE(Port().Confirm("Игра не закончена. Выйти?"), yes);
        QCOMPARE(box->title, QStringLiteral("Confirm"));
        QCOMPARE(box->text, QStringLiteral("Игра не закончена. Выйти?"));
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(!box->forced);
        EndProgram();
    }
};

QTEST_MAIN(QtPortTest)
#include "qt_port_test.moc"
