// Esc ("Выход") and F1 ("Правила") act when the key comes up, and only for a
// press the main window itself received: the release of an Esc that closed a
// box or dialog lands in the main window and must not ask again.
#include "texts.h"
#include "ui_fixture.h"

using namespace uitest;

Q_DECLARE_METATYPE(Qt::Key)

namespace {

QWidget* Receiver(const QString& name)
{
    return name == "board" ? static_cast<QWidget*>(Window()->Board()) : static_cast<QWidget*>(Window());
}

// What holding a key sends between its press and its release.
void AutoRepeat(QWidget* receiver, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    for (int i = 0; i < 3; ++i) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), true);
        QApplication::sendEvent(receiver, &release);
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), true);
        QApplication::sendEvent(receiver, &press);
    }
}

} // namespace

class KeysTest : public ProgramTest {
    Q_OBJECT

private slots:
    void keysActOnTheirRelease_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<QString>("action");
        QTest::newRow("Esc on the board") << Qt::Key_Escape << Qt::KeyboardModifiers() << "board" << "exit";
        QTest::newRow("Shift+Esc") << Qt::Key_Escape << Qt::KeyboardModifiers(Qt::ShiftModifier) << "board" << "exit";
        QTest::newRow("Esc on the window") << Qt::Key_Escape << Qt::KeyboardModifiers() << "window" << "exit";
        QTest::newRow("F1 on the board") << Qt::Key_F1 << Qt::KeyboardModifiers() << "board" << "rules";
        QTest::newRow("Ctrl+Shift+F1") << Qt::Key_F1 << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
                                       << "board" << "rules";
        QTest::newRow("F1 on the window") << Qt::Key_F1 << Qt::KeyboardModifiers() << "window" << "rules";
        QTest::newRow("Enter") << Qt::Key_Return << Qt::KeyboardModifiers() << "board" << "none";
        QTest::newRow("F2") << Qt::Key_F2 << Qt::KeyboardModifiers() << "board" << "none";
        QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers() << "window" << "none";
    }

    void keysActOnTheirRelease()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, receiver);
        QFETCH(QString, action);
        QWidget* target = Receiver(receiver);
        const auto seen = WhenModal(CloseDialog());

        QTest::keyPress(target, key, modifiers);
        AutoRepeat(target, key, modifiers); // holding the key does nothing either
        QVERIFY(Window()->isVisible());
        QVERIFY(!seen->answered);

        QTest::keyRelease(target, key, modifiers);
        if (action != "rules")
            StopWatching(seen);
        QCOMPARE(Window()->isVisible(), action != "exit"); // no match: the program ends at once
        QCOMPARE(seen->window.data(), action == "rules" ? static_cast<QWidget*>(Window()->Rules()) : nullptr);
    }

    // An X server that sends its repeats unmarked: a release counts only once
    // the window system says the key is up.
    void unmarkedRepeatsWaitForTheRealRelease_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Esc in a match") << Qt::Key_Escape << "Confirm";
        QTest::newRow("F1") << Qt::Key_F1 << "Правила игры";
    }

    void unmarkedRepeatsWaitForTheRealRelease()
    {
        QFETCH(Qt::Key, key);
        QFETCH(QString, expected);
        Window()->TwoPlayersButton()->click();
        bool held = true;
        Window()->SetKeyStillDownProbe([&held](const QKeyEvent&) { return held; });
        auto seen = WhenModal([](QWidget* modal) {
            if (qobject_cast<QMessageBox*>(modal))
                ClickBoxButton(modal, QMessageBox::No);
            else
                CloseDialog()(modal);
        });

        QWidget* board = Window()->Board();
        QTest::keyPress(board, key);
        for (int i = 0; i < 3; ++i) {
            QTest::keyRelease(board, key);
            QTest::keyPress(board, key);
        }
        QVERIFY2(!seen->answered, qPrintable(seen->title));

        held = false;
        QTest::keyRelease(board, key);
        QVERIFY(seen->answered);
        QCOMPARE(seen->title, expected);
        QVERIFY(State().active);
    }

    void escDuringAMatchAsks()
    {
        Window()->OnePlayerButton()->click();
        auto box = WhenModal(AnswerNo());
        QTest::keyClick(Window()->Board(), Qt::Key_Escape);
        QCOMPARE(box->text, QString::fromStdString(AskExit));
        QVERIFY(Window()->isVisible());
        box = WhenModal(AnswerYes());
        QTest::keyClick(Window()->Board(), Qt::Key_Escape);
        QVERIFY(box->answered);
        QVERIFY(!Window()->isVisible());
    }

    // Esc's press closes the box or dialog; its release comes to the main
    // window, which had not seen the press and must let it pass.
    void escThatClosedABoxDoesNotActOnItsRelease_data()
    {
        QTest::addColumn<QString>("closed");
        QTest::newRow("exit question") << "exit question";
        QTest::newRow("new-game question") << "new-game question";
        QTest::newRow("about dialog") << "about";
        QTest::newRow("options dialog") << "options";
    }

    void escThatClosedABoxDoesNotActOnItsRelease()
    {
        QFETCH(QString, closed);
        const bool inMatch = closed.endsWith("question");
        if (inMatch)
            Window()->TwoPlayersButton()->click();

        const auto first = WhenModal(PressEsc());
        if (closed == "exit question")
            QTest::keyClick(Window()->Board(), Qt::Key_Escape);
        else if (closed == "new-game question")
            Window()->OnePlayerButton()->click();
        else
            (closed == "about" ? Window()->AboutButton() : Window()->OptionsButton())->click();
        QVERIFY(first->answered);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(State().active, inMatch);

        const auto again = WhenModal(AnswerNo());
        QTest::keyRelease(Window()->Board(), Qt::Key_Escape);
        StopWatching(again);
        QVERIFY2(!again->answered, qPrintable(again->text));
        QVERIFY(Window()->isVisible());

        // A whole Esc of the main window's own still acts.
        const auto exit = WhenModal(AnswerYes());
        QTest::keyClick(Window()->Board(), Qt::Key_Escape);
        StopWatching(exit);
        QCOMPARE(exit->answered, inMatch);
        QVERIFY(!Window()->isVisible());
    }

    // With no window manager nobody hands the keyboard back when a box or
    // dialog closes; the window takes it back itself, onto the board, and F1
    // typed into whatever window has the keyboard then opens the rules.
    void keyboardComesBackWhenABoxOrDialogCloses_data()
    {
        QTest::addColumn<QString>("closed");
        QTest::newRow("exit question") << "exit question";
        QTest::newRow("new-game question") << "new-game question";
        QTest::newRow("fire question") << "fire question";
        QTest::newRow("rules dialog") << "rules";
        QTest::newRow("options dialog") << "options";
        QTest::newRow("about dialog") << "about";
    }

    void keyboardComesBackWhenABoxOrDialogCloses()
    {
        QFETCH(QString, closed);
        if (closed.endsWith("question")) {
            Window()->OnePlayerButton()->click();
            if (closed == "fire question") {
                ClickMessage();
                Window()->FinishButton()->click();
                ClickMessage();
            }
        }
        const auto first = WhenModal(closed.endsWith("question") ? std::function<void(QWidget*)>(AnswerNo()) : CloseDialog());
        if (closed == "exit question")
            Window()->ExitButton()->click();
        else if (closed == "new-game question")
            Window()->TwoPlayersButton()->click();
        else if (closed == "fire question")
            Window()->FinishButton()->click();
        else
            ButtonOf(closed == "rules" ? SideButton::Rules : closed == "options" ? SideButton::Options : SideButton::About)
                ->click();
        QVERIFY(first->answered);
        QVERIFY(!QApplication::activeModalWidget());
        QTRY_COMPARE(QGuiApplication::focusWindow(), Window()->windowHandle());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Window()->Board()));

        const auto rules = WhenModal(CloseDialog());
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_F1);
        QCOMPARE(rules->window.data(), static_cast<QWidget*>(Window()->Rules()));
    }
};

QTEST_MAIN(KeysTest)
#include "keys_test.moc"
