// Залпоград: the application object, the main window with its dialogs and
// its game, the event loop.
#include <QApplication>

#include <cstdlib>

#include "main_window.h"
#include "platform_choice.h"
#include "x11.h"

namespace {

std::optional<std::string> Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Before the application object: Qt reads the platform when it is made.
void ChoosePlatform()
{
    const PlatformEnvironment environment{Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"),
                                          Variable("XDG_SESSION_TYPE")};
    const std::string platform = ChosenPlatform(
        environment, [&] { return XServerReachable(QByteArray::fromStdString(environment.display.value_or(""))); });
    if (!platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
}

} // namespace

int main(int argc, char* argv[])
{
    ChoosePlatform();
    QApplication application(argc, argv);
    // One look on every desktop: the flat buttons and bevels are drawn to match it.
    QApplication::setStyle(QStringLiteral("Fusion"));
    MainWindow window;
    window.show();
    return QApplication::exec();
}
