// The program's command line as a pure function of its arguments: the plain
// program is the local game; --host [PORT] and --join [HOST[:PORT]] start a
// network match; --help and --version print and end. A mistake gives a text
// for standard error and a non-zero exit code, before any window opens.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The TCP port a host listens on unless told another; set in CMakeLists.txt.
inline constexpr std::uint16_t DefaultPort = ZALPOGRAD_DEFAULT_PORT;

struct JoinAddress {
    QString host; // a name, an IPv4 address or an IPv6 address (without brackets)
    std::uint16_t port = 0;
    friend bool operator==(const JoinAddress&, const JoinAddress&) = default;
};

// HOST, HOST:PORT, or [IPV6]:PORT; a bare IPv6 address takes the default port.
// Also what a join dialog reads.
std::optional<JoinAddress> ParseJoinAddress(const QString& text);

enum class LaunchMode : std::uint8_t {
    Local, // the game as it always was
    Host,  // wait for an opponent at `port`
    Join,  // join `joinHost` at `port`; an empty host is asked for in a dialog
    Print, // print `output` to standard output and end with code 0
    Error, // print `output` to standard error and end with `exitCode`
};

struct CommandLine {
    LaunchMode mode = LaunchMode::Local;
    std::uint16_t port = 0;
    QString joinHost;
    // A host asks the home router to open its port (UPnP) unless --no-upnp.
    bool askRouter = true;
    QString output;
    int exitCode = 0;
};

// `arguments` as main() gets them or as QCoreApplication::arguments() gives
// them, the program first; Qt's own options (-platform, -style and the like)
// are passed over, whether Qt has taken them out yet or not.
CommandLine ParseCommandLine(const QStringList& arguments, const QString& version);
