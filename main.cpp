// Залпоград: the command line, the application object and who it is to the
// desktop, the main window with its dialogs and its game, a network match
// when one is asked for, and the event loop.
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "application_identity.h"
#include "command_line.h"
#include "main_window.h"
#include "network_play.h"
#include "platform_choice.h"
#include "quiet_return_application.h"
#include "quit_on_signal.h"
#include "x11.h"

namespace {

// How long a closing program waits for its last words to a network opponent.
constexpr int FlushOnExitMs = 3000;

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

// The tests of two real programs shorten the two minutes a broken connection
// may take to come back; read here once, and handed down.
std::optional<int> RestoreMsFromEnvironment()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ZALPOGRAD_TEST_RESTORE_MS", &ok);
    return ok && ms > 0 ? std::optional<int>(ms) : std::nullopt;
}

// Read before any application object, so that --help, --version and a
// mistake need no display; the plain program reads only its own name.
CommandLine ReadCommandLine(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return ParseCommandLine(arguments, QStringLiteral(ZALPOGRAD_VERSION));
}

} // namespace

int main(int argc, char* argv[])
{
    const CommandLine commandLine = ReadCommandLine(argc, argv);
    if (commandLine.mode == LaunchMode::Print || commandLine.mode == LaunchMode::Error) {
        std::FILE* out = commandLine.mode == LaunchMode::Print ? stdout : stderr;
        std::fputs(commandLine.output.toLocal8Bit().constData(), out);
        return commandLine.exitCode;
    }

    ChoosePlatform();
    QuietReturnApplication application(argc, argv);
    // One look on every desktop: the flat buttons and bevels are drawn to match it.
    QApplication::setStyle(QStringLiteral("Fusion"));
    MainWindow window;
    ClaimApplicationIdentity(window);
    // Nothing of the network is loaded for the plain program.
    std::unique_ptr<NetworkPlay> network;
    if (commandLine.mode == LaunchMode::Host || commandLine.mode == LaunchMode::Join) {
        QString error;
        network = LoadNetworkPlay(window, NetworkSettings{RestoreMsFromEnvironment(), commandLine.askRouter}, error);
        if (!network) {
            std::fputs(("zalpograd: network play cannot start: " + error + QLatin1Char('\n')).toLocal8Bit().constData(),
                       stderr);
            return 1;
        }
        // Ended by SIGTERM or SIGINT, the program still closes its
        // connection and gives the router's port back.
        QuitOnSignals();
    }
    window.show();
    if (commandLine.mode == LaunchMode::Host) {
        network->Host(commandLine.port);
    } else if (commandLine.mode == LaunchMode::Join) {
        if (commandLine.joinHost.isEmpty())
            // Once the window is up, so that the dialog has it to stand over.
            QTimer::singleShot(0, &window, [&network] { network->AskAndJoin(); });
        else
            network->Join(commandLine.joinHost, commandLine.port);
    }
    const int code = QApplication::exec();
    if (network)
        network->Close(FlushOnExitMs);
    return code;
}
