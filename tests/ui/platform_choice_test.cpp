// The window system the program asks for: X11 wherever an X server answers
// and the user has not chosen, Qt's own choice everywhere else; the X server
// is asked only where Qt might take Wayland instead.
#include "platform_choice.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::optional<std::string>)

namespace {

using Value = std::optional<std::string>;
const Value Unset;

} // namespace

class PlatformChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<Value>("qtPlatform");
        QTest::addColumn<Value>("display");
        QTest::addColumn<Value>("waylandDisplay");
        QTest::addColumn<Value>("sessionType");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("asked"); // whether the X server must be asked

        const Value wayland("wayland"), socket("wayland-0"), local(":0");
        // XWayland beside Wayland: X11, so that placing and title bars work.
        QTest::newRow("Wayland session with XWayland") << Unset << local << socket << wayland << true << "xcb" << true;
        QTest::newRow("Wayland by session type only") << Unset << local << Unset << wayland << true << "xcb" << true;
        QTest::newRow("empty platform counts as unset") << Value("") << local << socket << Unset << true << "xcb" << true;
        // No Wayland in sight: X11 without asking, as Qt would take it anyway.
        QTest::newRow("bare X session") << Unset << Value(":1") << Unset << Unset << true << "xcb" << false;
        QTest::newRow("X11 session type") << Unset << Value(":1") << Unset << Value("x11") << true << "xcb" << false;
        QTest::newRow("remote X display") << Unset << Value("host:10.0") << Unset << Unset << true << "xcb" << false;
        QTest::newRow("X display dead, no Wayland") << Unset << Value(":9") << Unset << Unset << false << "xcb" << false;
        // The user's choice stands, whatever is reachable.
        QTest::newRow("user chose Wayland") << Value("wayland") << local << socket << wayland << true << "" << false;
        QTest::newRow("user chose offscreen") << Value("offscreen") << local << Unset << Unset << true << "" << false;
        QTest::newRow("user chose xcb") << Value("xcb") << local << Unset << Unset << true << "" << false;
        // No X server to be had: Qt picks, and on Wayland the program still runs.
        QTest::newRow("Wayland only") << Unset << Unset << socket << wayland << false << "" << false;
        QTest::newRow("DISPLAY set but dead") << Unset << Value(":9") << socket << wayland << false << "" << true;
        QTest::newRow("dead, Wayland by session type") << Unset << Value(":9") << Unset << wayland << false << "" << true;
        QTest::newRow("DISPLAY empty") << Unset << Value("") << socket << Unset << false << "" << false;
        QTest::newRow("nothing at all") << Unset << Unset << Unset << Unset << false << "" << false;
    }

    void choice()
    {
        QFETCH(Value, qtPlatform);
        QFETCH(Value, display);
        QFETCH(Value, waylandDisplay);
        QFETCH(Value, sessionType);
        QFETCH(bool, reachable);
        QFETCH(QString, chosen);
        QFETCH(bool, asked);
        const PlatformEnvironment environment{qtPlatform, display, waylandDisplay, sessionType};
        int probes = 0;
        const auto probe = [&] {
            ++probes;
            return reachable;
        };
        QCOMPARE(QString::fromStdString(ChosenPlatform(environment, probe)), chosen);
        QCOMPARE(probes, asked ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(PlatformChoiceTest)
#include "platform_choice_test.moc"
