#include "command_line.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

constexpr int UsageErrorCode = 2;
const QString ProgramName = QStringLiteral("zalpograd");

std::optional<std::uint16_t> ParsePort(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int port = text.toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return std::uint16_t(port);
}

// Printable ASCII, which every address is: the C library reads up to a NUL,
// so text with one inside must never reach it.
std::optional<QByteArray> Ascii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return std::nullopt;
    return text.toLatin1();
}

// The address parsers of the C library: the command line is read before the
// program knows whether it will play over a network, so it keeps to Qt Core.
bool IsIPv4(const QString& text)
{
    const auto ascii = Ascii(text);
    in_addr address{};
    return ascii && inet_pton(AF_INET, ascii->constData(), &address) == 1;
}

// An IPv6 address, with or without a scope (fe80::1%eth0).
bool IsIPv6(const QString& text)
{
    const auto ascii = Ascii(text);
    if (!ascii)
        return false;
    const qsizetype percent = ascii->indexOf('%');
    if (percent == 0 || percent == ascii->size() - 1)
        return false;
    if (percent > 0) {
        static const QRegularExpression scope(QStringLiteral("^[A-Za-z0-9._-]+$"));
        if (!scope.match(text.mid(percent + 1)).hasMatch())
            return false;
    }
    in6_addr address{};
    return inet_pton(AF_INET6, (percent < 0 ? *ascii : ascii->left(percent)).constData(), &address) == 1;
}

// An IPv4 address, or a host name (international names in their ASCII form).
bool IsHostName(const QString& text)
{
    if (IsIPv4(text))
        return true;
    const QByteArray ace = QUrl::toAce(text);
    if (ace.isEmpty() || ace.size() > 253)
        return false;
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    static const QRegularExpression numeric(QStringLiteral("^[0-9.]+$"));
    if (numeric.match(QString::fromLatin1(ace)).hasMatch())
        return false; // digits and dots that are no IPv4 address
    QString name = QString::fromLatin1(ace);
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    for (const QString& part : name.split(QLatin1Char('.')))
        if (!label.match(part).hasMatch())
            return false;
    return true;
}

CommandLine Error(const QString& text)
{
    CommandLine result;
    result.mode = LaunchMode::Error;
    result.exitCode = UsageErrorCode;
    result.output = ProgramName + QStringLiteral(": ") + text + QLatin1Char('\n') +
                    QStringLiteral("Try '%1 --help' for more information.\n").arg(ProgramName);
    return result;
}

// Qt's own options, which the application object takes out of the command
// line, with one dash or two: those that take the next argument as their
// value, and those that stand alone. The program reads its options before
// it makes the application object, so that --help and a mistake need no
// display, and passes these over.
bool IsQtOption(const QString& argument, bool& takesValue)
{
    static const QStringList withValue = {
        QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),   QStringLiteral("qwindowgeometry"),    QStringLiteral("geometry"),
        QStringLiteral("qwindowtitle"), QStringLiteral("title"),          QStringLiteral("qwindowicon"),
        QStringLiteral("icon"),     QStringLiteral("session"),            QStringLiteral("display"),
        QStringLiteral("name"),     QStringLiteral("style"),              QStringLiteral("stylesheet")};
    static const QStringList alone = {QStringLiteral("reverse"), QStringLiteral("testability"),
                                      QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                                      QStringLiteral("dograb"), QStringLiteral("sync"), QStringLiteral("qmljsdebugger")};
    if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-") || argument == QLatin1String("--"))
        return false;
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    if (equals >= 0)
        name.truncate(equals);
    takesValue = equals < 0 && withValue.contains(name);
    return withValue.contains(name) || alone.contains(name);
}

QStringList WithoutQtOptions(const QStringList& arguments)
{
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        bool takesValue = false;
        if (i > 0 && IsQtOption(arguments[i], takesValue)) {
            i += takesValue ? 1 : 0;
            continue;
        }
        rest << arguments[i];
    }
    return rest;
}

// --host=PORT and --join=ADDRESS as two arguments, as the parser takes a value
// only after an option that always has one.
QStringList SplitAttachedValues(const QStringList& arguments)
{
    QStringList split;
    for (const QString& argument : arguments) {
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString name = argument.left(equals);
        if (equals > 0 && (name == QLatin1String("--host") || name == QLatin1String("--join")))
            split << name << argument.mid(equals + 1);
        else
            split << argument;
    }
    return split;
}

} // namespace

std::optional<JoinAddress> ParseJoinAddress(const QString& text)
{
    JoinAddress result{QString(), DefaultPort};
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return std::nullopt;
        result.host = text.mid(1, close - 1);
        if (!IsIPv6(result.host))
            return std::nullopt;
        const QString rest = text.mid(close + 1);
        if (rest.isEmpty())
            return result;
        if (!rest.startsWith(QLatin1Char(':')))
            return std::nullopt;
        const auto port = ParsePort(rest.mid(1));
        if (!port)
            return std::nullopt;
        result.port = *port;
        return result;
    }
    if (text.count(QLatin1Char(':')) > 1) {
        // Without brackets an IPv6 address has no room for a port.
        if (!IsIPv6(text))
            return std::nullopt;
        result.host = text;
        return result;
    }
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    result.host = colon < 0 ? text : text.left(colon);
    if (!IsHostName(result.host))
        return std::nullopt;
    if (colon >= 0) {
        const auto port = ParsePort(text.mid(colon + 1));
        if (!port)
            return std::nullopt;
        result.port = *port;
    }
    return result;
}

CommandLine ParseCommandLine(const QStringList& arguments, const QString& version)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Zalpograd (Залпоград), a naval salvo game. Started without options, it is the game for one "
                       "player against the computer or two players at one screen."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption showVersion({QStringLiteral("v"), QStringLiteral("version")},
                                         QStringLiteral("Show the version and exit."));
    const QCommandLineOption host(
        QStringLiteral("host"),
        QStringLiteral("Host a network match: wait for one opponent on PORT (%1 if not given).").arg(DefaultPort));
    const QCommandLineOption join(
        QStringLiteral("join"),
        QStringLiteral("Join a network match at HOST (a name, an IPv4 or an IPv6 address), on PORT (%1 if not "
                       "given); an IPv6 address with a port is written [ADDRESS]:PORT. Without HOST, the window "
                       "asks for it.")
            .arg(DefaultPort));
    const QCommandLineOption noUpnp(
        QStringLiteral("no-upnp"),
        QStringLiteral("With --host, do not ask the router (UPnP) to open the port to this computer."));
    parser.addOptions({help, showVersion, host, join, noUpnp});
    parser.addPositionalArgument(QStringLiteral("ADDRESS"),
                                 QStringLiteral("With --host, the PORT to listen on; with --join, the HOST[:PORT] "
                                                "where the host waits."),
                                 QStringLiteral("[--host [PORT] | --join [HOST[:PORT]]]"));

    if (!parser.parse(SplitAttachedValues(WithoutQtOptions(arguments))))
        return Error(parser.errorText());

    CommandLine result;
    if (parser.isSet(help)) {
        result.mode = LaunchMode::Print;
        result.output = parser.helpText();
        // The parser names the program by the path it was started from, or a
        // placeholder before the application object exists: the name it is
        // known by reads better, as in the manual page.
        const QString usage = QStringLiteral("Usage: ");
        if (result.output.startsWith(usage)) {
            const qsizetype end = result.output.indexOf(QLatin1Char(' '), usage.size());
            result.output.replace(usage.size(), end - usage.size(), ProgramName);
        }
        return result;
    }
    if (parser.isSet(showVersion)) {
        result.mode = LaunchMode::Print;
        result.output = ProgramName + QLatin1Char(' ') + version + QLatin1Char('\n');
        return result;
    }
    const QStringList rest = parser.positionalArguments();
    if (parser.isSet(host) && parser.isSet(join))
        return Error(QStringLiteral("--host and --join cannot be used together."));
    if (rest.size() > 1 || (!rest.isEmpty() && !parser.isSet(host) && !parser.isSet(join)))
        return Error(QStringLiteral("Unexpected argument '%1'.").arg(rest.last()));
    result.askRouter = !parser.isSet(noUpnp);
    if (parser.isSet(host)) {
        result.mode = LaunchMode::Host;
        result.port = DefaultPort;
        if (!rest.isEmpty()) {
            const auto port = ParsePort(rest.first());
            if (!port)
                return Error(QStringLiteral("'%1' is not a port (1 to 65535).").arg(rest.first()));
            result.port = *port;
        }
    } else if (parser.isSet(join)) {
        result.mode = LaunchMode::Join;
        result.port = DefaultPort;
        if (!rest.isEmpty()) {
            const auto address = ParseJoinAddress(rest.first());
            if (!address)
                return Error(QStringLiteral("'%1' is not an address: give HOST, HOST:PORT or [IPV6]:PORT.")
                                 .arg(rest.first()));
            result.joinHost = address->host;
            result.port = address->port;
        }
    }
    return result;
}
