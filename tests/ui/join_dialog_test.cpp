// The join dialog with the games found on the local network, offscreen and
// again under with_atspi.sh: the arrows choose a game and Enter joins it, a
// typed address still joins, the chosen game stays as others come and go, the
// line under the list says how the search stands or why a join failed, and a
// screen reader meets a list of named games and hears the count and each game
// as it is chosen. Without a system bus it says at once that it cannot search.
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

#include "accessibility.h"
#include "accessible.h"
#include "game_browser.h"
#include "join_dialog.h"
#include "ui_fixture.h"

using uitest::AddressEditOf;
using uitest::GameListOf;
using uitest::HintOf;
using uitest::SearchStatusOf;

namespace {

// Addresses are parsed from text by QHostAddress, scope such as "%lo" included. The default
// protocol, 2, is the one the dialog lists under the plain name; passing 1 gets a game marked as
// another version.
FoundGame Found(const char* key, const char* name, QStringList addresses, quint16 port = 20200, quint64 protocol = 2)
{
    FoundGame game;
    game.key = key;
    game.name = QString::fromUtf8(name);
    for (const QString& address : addresses)
        game.addresses << QHostAddress(address);
    game.port = port;
    game.protocol = protocol;
    return game;
}

// The first game has two addresses, and the tests expect the first of them to be joined. The
// second has port 4000 rather than the default 20200, so a result shows which game it came from.
const QList<FoundGame> TwoGames = {
    Found("a", "Игра Алисы на a", {QStringLiteral("fe80::1%lo"), QStringLiteral("169.254.47.1")}),
    Found("b", "Боб на b", {QStringLiteral("169.254.47.2")}, 4000),
};

// Runs `keys` typed into the dialog's focus from inside its loop; the dialog's result.
int Typed(JoinDialog& dialog, const std::function<void()>& keys)
{
    // exec() blocks, so the keys are queued first and run once its loop turns. The captures by
    // reference hold because exec() returns only after the dialog closes.
    QTimer::singleShot(0, &dialog, [&] {
        keys();
        // Keys such as Enter or Esc may already have closed the dialog, and then its own result
        // must stand. Otherwise it is closed here, or exec() would never return.
        if (dialog.isVisible())
            dialog.done(0);
    });
    return dialog.exec();
}

// A key to where the dialog has its keyboard.
void Key(JoinDialog& dialog, Qt::Key key)
{
    // The focus is looked up anew for every key, since Down in the address field moves it to the
    // list and the next key must go there. With no focus inside, the dialog itself takes the key.
    QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, key);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the test of
// the same name, which then runs once per row; initTestCase runs once before all, and cleanup
// after each row or test.
class JoinDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aGameIsChosenByKeys_data();
    void aGameIsChosenByKeys();
    void theChosenGameStaysAsOthersComeAndGo();
    void theStatusSaysHowTheSearchStands_data();
    void theStatusSaysHowTheSearchStands();
    void aFailedJoinIsSaidUntilThePlayerActs();
    void aScreenReaderMeetsAListOfGames();
    void withoutASystemBusItSaysSoAtOnce();
    void cleanup();
};

void JoinDialogTest::initTestCase()
{
    InstallAccessibility();
}

void JoinDialogTest::cleanup()
{
    // Ordinary top-level widgets may remain after a test; a modal dialog still active fails it.
    QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeModalWidget());
}

void JoinDialogTest::aGameIsChosenByKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    // An empty host in a row means that no join is expected, so the dialog must end with Cancel
    // and hold no address.
    QTest::newRow("Down joins the first") << "" << QList<int>{Qt::Key_Down, Qt::Key_Return} << "fe80::1%lo" << 20200;
    QTest::newRow("and Down again the second")
        << "" << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter} << "169.254.47.2" << 4000;
    // From the address field, with no game chosen yet, Up goes round to the end of the list: the
    // second game, port 4000.
    QTest::newRow("Up the last") << "" << QList<int>{Qt::Key_Up, Qt::Key_Return} << "169.254.47.2" << 4000;
    // The brackets part the IPv6 host from the port: "[fe80::2%lo]:5000" gives host "fe80::2%lo"
    // and port 5000.
    QTest::newRow("an address typed in the field")
        << "[fe80::2%lo]:5000" << QList<int>{Qt::Key_Return} << "fe80::2%lo" << 5000;
    // Tab leaves the list for the field, and Enter there joins the typed address though a game was
    // chosen. With no port typed, 20200 is used.
    QTest::newRow("a game chosen, then the field")
        << "10.0.0.2" << QList<int>{Qt::Key_Down, Qt::Key_Tab, Qt::Key_Return} << "10.0.0.2" << 20200;
    QTest::newRow("Esc") << "" << QList<int>{Qt::Key_Down, Qt::Key_Escape} << "" << 0;
}

void JoinDialogTest::aGameIsChosenByKeys()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    QFETCH(QString, host);
    QFETCH(int, port);
    JoinDialog dialog(nullptr, JoinDialog::Search::Off);
    dialog.ShowSearch(DiscoveryState::Working, TwoGames);
    const int result = Typed(dialog, [&] {
        // The text goes straight to the field before any key is sent; an empty string types
        // nothing.
        QTest::keyClicks(AddressEditOf(&dialog), typed);
        for (const int key : keys)
            Key(dialog, Qt::Key(key));
    });
    QCOMPARE(result, host.isEmpty() ? int(JoinDialog::Cancel) : int(JoinDialog::Ok));
    QCOMPARE(dialog.Address().has_value(), !host.isEmpty());
    // The Esc row has no address, so host and port are compared only when there is one.
    if (dialog.Address()) {
        QCOMPARE(dialog.Address()->host, host);
        QCOMPARE(int(dialog.Address()->port), port);
    }
}

void JoinDialogTest::theChosenGameStaysAsOthersComeAndGo()
{
    JoinDialog dialog(nullptr, JoinDialog::Search::Off);
    dialog.ShowSearch(DiscoveryState::Working, TwoGames);
    QListWidget* list = GameListOf(&dialog);
    list->setCurrentRow(1);
    QCOMPARE(HintOf(&dialog)->text(), QStringLiteral("Адрес: 169.254.47.2:4000"));
    const FoundGame third = Found("c", "Третья", {QStringLiteral("169.254.47.3")});
    // The first game leaves and another arrives, so the chosen game moves from row 1 to row 0.
    // Keeping the row number instead of the game would choose "Третья".
    dialog.ShowSearch(DiscoveryState::Working, {TwoGames[1], third});
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Боб на b"));
    // The first game returns above the chosen one, which moves back to row 1 and must still be
    // current.
    dialog.ShowSearch(DiscoveryState::Working, {TwoGames[0], TwoGames[1], third});
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Боб на b"));
    QCOMPARE(list->item(0)->text(), QStringLiteral("Игра Алисы на a"));
    QCOMPARE(list->item(2)->text(), QStringLiteral("Третья"));
    // Gone, with another game chosen in its place, and its address shown.
    dialog.ShowSearch(DiscoveryState::Working, {TwoGames[0], third});
    QVERIFY(list->currentItem());
    QVERIFY(list->currentItem()->text() != QStringLiteral("Боб на b"));
    QVERIFY2(HintOf(&dialog)->text().contains(QStringLiteral("169.254.47.")) ||
                 HintOf(&dialog)->text().contains(QStringLiteral("fe80::1%lo")),
             qPrintable(HintOf(&dialog)->text()));
    dialog.ShowSearch(DiscoveryState::Unavailable, {});
    QCOMPARE(list->count(), 0);
}

void JoinDialogTest::theStatusSaysHowTheSearchStands_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("games");
    QTest::addColumn<QString>("status");
    QTest::newRow("starting") << int(DiscoveryState::Starting) << 0 << "Ищем игры в сети…";
    QTest::newRow("no daemon") << int(DiscoveryState::Unavailable) << 0 << "Игры в сети искать нельзя: нет Avahi";
    QTest::newRow("none yet") << int(DiscoveryState::Working) << 0 << "Игр в сети пока не найдено";
    QTest::newRow("two") << int(DiscoveryState::Working) << 2 << "Найдено игр: 2";
}

void JoinDialogTest::theStatusSaysHowTheSearchStands()
{
    QFETCH(int, state);
    QFETCH(int, games);
    QFETCH(QString, status);
    JoinDialog dialog(nullptr, JoinDialog::Search::Off);
    // mid(0, 0) is an empty list and mid(0, 2) both games, so the count in the row also sets what
    // is listed.
    dialog.ShowSearch(DiscoveryState(state), TwoGames.mid(0, games));
    QCOMPARE(SearchStatusOf(&dialog), status);
    // The status must also be the list's accessible description, so the two have to change
    // together.
    QCOMPARE(DescriptionOf(GameListOf(&dialog)), status);
    QCOMPARE(GameListOf(&dialog)->count(), games);
    // A game of another version is listed as such.
    dialog.ShowSearch(DiscoveryState::Working, {Found("v", "Старая", {QStringLiteral("169.254.1.1")}, 20200, 1)});
    QCOMPARE(GameListOf(&dialog)->item(0)->text(), QStringLiteral("Старая — другая версия"));
}

void JoinDialogTest::aFailedJoinIsSaidUntilThePlayerActs()
{
    JoinDialog dialog(nullptr, JoinDialog::Search::Off);
    dialog.ShowSearch(DiscoveryState::Working, TwoGames);
    dialog.ShowJoinFailed(QStringLiteral("Не удалось соединиться\nс соперником"));
    // The line break in the message becomes a space, as the status is a single line.
    QCOMPARE(SearchStatusOf(&dialog), QStringLiteral("Не удалось соединиться с соперником"));
    // A search update must not wipe the failure, yet its games must be kept: after the arrow the
    // status counts 1 game, not the earlier 2.
    dialog.ShowSearch(DiscoveryState::Working, TwoGames.mid(0, 1));
    QCOMPARE(SearchStatusOf(&dialog), QStringLiteral("Не удалось соединиться с соперником"));
    QString afterArrow;
    Typed(dialog, [&] {
        Key(dialog, Qt::Key_Down);
        // Read while the dialog is still open, since Typed closes it as soon as the keys are done.
        afterArrow = SearchStatusOf(&dialog);
    });
    QCOMPARE(afterArrow, QStringLiteral("Найдено игр: 1"));
}

void JoinDialogTest::aScreenReaderMeetsAListOfGames()
{
    const bool live = AccessibilityLive();
    JoinDialog dialog(nullptr, JoinDialog::Search::Off);
    QAccessibleInterface* list = Accessible(GameListOf(&dialog));
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Игры в сети"));
    // The listener exists before the dialog is shown and the games arrive, so that it can hear
    // both.
    Listener listener;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.ShowSearch(DiscoveryState::Working, TwoGames);
    QCOMPARE(list->childCount(), 2);
    QCOMPARE(list->child(0)->text(QAccessible::Name), QStringLiteral("Игра Алисы на a"));
    QCOMPARE(list->child(1)->role(), QAccessible::ListItem);
    if (!live)
        return; // offscreen, no event reaches a listener
    QTRY_VERIFY_WITH_TIMEOUT(listener.Spoken().contains(QStringLiteral("notice: Найдено игр: 2")), 3000);
    // One event must match in type, role and name together; focus landing on the list itself does
    // not count as a game being chosen.
    const auto chosen = [&](const QString& name) {
        for (const HeardEvent& heard : listener.Heard())
            if (heard.type == QAccessible::Focus && heard.role == QAccessible::ListItem && heard.name == name)
                return true;
        return false;
    };
    dialog.activateWindow();
    AddressEditOf(&dialog)->setFocus();
    // The first Down goes to the field and moves into the list, so the second is sent to the list.
    QTest::keyClick(AddressEditOf(&dialog), Qt::Key_Down);
    QTRY_VERIFY(chosen(QStringLiteral("Игра Алисы на a")));
    QTest::keyClick(GameListOf(&dialog), Qt::Key_Down);
    QTRY_VERIFY(chosen(QStringLiteral("Боб на b")));
    dialog.done(0);
}

// No system bus: the search gives up at once, and says so in a few words.
void JoinDialogTest::withoutASystemBusItSaysSoAtOnce()
{
    // Nothing listens at this path. It is set before the dialog is made, so that the search meets
    // it from the start.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zalpograd-test-bus");
    QElapsedTimer clock;
    clock.start();
    {
        // Made without Search::Off, unlike in the other tests, so the status must come from the
        // dialog's own search and not from ShowSearch.
        JoinDialog dialog;
        dialog.show();
        // The dialog is made without waiting for any daemon; a hang shows as seconds.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(SearchStatusOf(&dialog), QStringLiteral("Игры в сети искать нельзя: нет Avahi"), 3000);
        QCOMPARE(GameListOf(&dialog)->count(), 0);
    }
    // Checked after the block ends, so the time includes destroying the dialog, and a search that
    // is slow to stop fails here too.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

// Makes the main function that sets up the application and runs the tests. The moc output is
// included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(JoinDialogTest)
#include "join_dialog_test.moc"
