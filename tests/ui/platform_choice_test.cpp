// The window system the program asks for: X11 wherever an X server answers
// and the user has not chosen, Qt's own choice everywhere else.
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
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("chosen");

        // XWayland beside Wayland: X11, so that placing and title bars work.
        QTest::newRow("Wayland session with XWayland") << Unset << Value(":0") << Value("wayland-0") << true << "xcb";
        QTest::newRow("bare X session") << Unset << Value(":1") << Unset << true << "xcb";
        QTest::newRow("empty platform counts as unset") << Value("") << Value(":0") << Value("wayland-0") << true << "xcb";
        QTest::newRow("remote X display") << Unset << Value("host:10.0") << Unset << true << "xcb";
        // The user's choice stands, whatever is reachable.
        QTest::newRow("user chose Wayland") << Value("wayland") << Value(":0") << Value("wayland-0") << true << "";
        QTest::newRow("user chose offscreen") << Value("offscreen") << Value(":0") << Unset << true << "";
        QTest::newRow("user chose xcb") << Value("xcb") << Value(":0") << Unset << true << "";
        // No X server to be had: Qt picks, and on Wayland the program still runs.
        QTest::newRow("Wayland only") << Unset << Unset << Value("wayland-0") << false << "";
        QTest::newRow("DISPLAY set but dead") << Unset << Value(":9") << Value("wayland-0") << false << "";
        QTest::newRow("DISPLAY empty") << Unset << Value("") << Value("wayland-0") << false << "";
        QTest::newRow("nothing at all") << Unset << Unset << Unset << false << "";
    }

    void choice()
    {
        QFETCH(Value, qtPlatform);
        QFETCH(Value, display);
        QFETCH(Value, waylandDisplay);
        QFETCH(bool, reachable);
        QFETCH(QString, chosen);
        const PlatformEnvironment environment{qtPlatform, display, waylandDisplay};
        QCOMPARE(QString::fromStdString(ChosenPlatform(environment, reachable)), chosen);
    }
};

QTEST_GUILESS_MAIN(PlatformChoiceTest)
#include "platform_choice_test.moc"
