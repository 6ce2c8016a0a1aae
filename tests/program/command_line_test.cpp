// The program's command line, on Qt Core alone as the program links it: the
// options, the addresses a joiner may give, and the mistakes that end the
// program before a window opens.
#include <gtest/gtest.h>

#include "command_line.h"

namespace {

CommandLine Parse(QStringList args)
{
    args.prepend(QStringLiteral("zalpograd"));
    return ParseCommandLine(args, QStringLiteral("1.0"));
}

} // namespace

TEST(JoinAddress, ReadsNamesAndBothFamiliesWithAndWithoutAPort)
{
    struct Case {
        const char* text;
        const char* host;
        std::uint16_t port;
    };
    for (const Case& c : {Case{"192.168.1.5", "192.168.1.5", DefaultPort}, Case{"192.168.1.5:4000", "192.168.1.5", 4000},
                          Case{"localhost", "localhost", DefaultPort}, Case{"game.example.org:1", "game.example.org", 1},
                          Case{"my-pc.local.", "my-pc.local.", DefaultPort}, Case{"[::1]:65535", "::1", 65535},
                          Case{"[fe80::1%eth0]:5000", "fe80::1%eth0", 5000}, Case{"[2001:db8::7]", "2001:db8::7", DefaultPort},
                          Case{"::1", "::1", DefaultPort}, Case{"2001:db8::7", "2001:db8::7", DefaultPort},
                          Case{"игра.рф:3000", "игра.рф", 3000}}) {
        const auto address = ParseJoinAddress(QString::fromUtf8(c.text));
        ASSERT_TRUE(address.has_value()) << c.text;
        EXPECT_EQ(address->host, QString::fromUtf8(c.host)) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
    }
}

TEST(JoinAddress, RefusesWhatIsNoAddress)
{
    for (const char* text : {"", ":4000", "host:", "host:0", "host:65536", "host:-1", "host:+80", "host:80x",
                             "host:123456", "[::1", "[::1]4000", "[::1]:", "[not-v6]:80", "[192.168.0.1]:80",
                             "::1::2", "a:b:c", "300.1.1.1", "-bad.example", "bad-.example", "under_score.org",
                             "two..dots", "spa ce", "host:80:90", "http://host"})
        EXPECT_FALSE(ParseJoinAddress(QString::fromUtf8(text)).has_value()) << text;
}

TEST(CommandLine, NamesTheModeAndItsAddress)
{
    struct Case {
        QStringList args;
        LaunchMode mode;
        std::uint16_t port;
        const char* host;
    };
    for (const Case& c : {
             Case{{}, LaunchMode::Local, 0, ""},
             Case{{"--host"}, LaunchMode::Host, DefaultPort, ""},
             Case{{"--host", "4000"}, LaunchMode::Host, 4000, ""},
             Case{{"--host=4001"}, LaunchMode::Host, 4001, ""},
             Case{{"4002", "--host"}, LaunchMode::Host, 4002, ""},
             Case{{"--join"}, LaunchMode::Join, DefaultPort, ""},
             Case{{"--join", "[::1]:4003"}, LaunchMode::Join, 4003, "::1"},
             Case{{"--join=example.org"}, LaunchMode::Join, DefaultPort, "example.org"},
             Case{{"--join", "10.0.0.2:4004"}, LaunchMode::Join, 4004, "10.0.0.2"},
             // Qt's own options, read before Qt has taken them out.
             Case{{"-platform", "offscreen"}, LaunchMode::Local, 0, ""},
             Case{{"--style=Fusion", "--host", "-reverse"}, LaunchMode::Host, DefaultPort, ""},
             Case{{"--join", "-display", ":1", "example.org"}, LaunchMode::Join, DefaultPort, "example.org"},
         }) {
        const CommandLine line = Parse(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(line.mode, c.mode) << what;
        EXPECT_EQ(line.port, c.port) << what;
        EXPECT_EQ(line.joinHost, QString::fromLatin1(c.host)) << what;
        EXPECT_EQ(line.exitCode, 0) << what;
        EXPECT_TRUE(line.output.isEmpty()) << what;
    }
}

// A host asks its router for the port unless told not to; the option is
// read wherever it stands and never changes the mode.
TEST(CommandLine, AHostAsksTheRouterUnlessToldNot)
{
    struct Case {
        QStringList args;
        LaunchMode mode;
        bool askRouter;
    };
    for (const Case& c : {Case{{"--host"}, LaunchMode::Host, true}, Case{{"--host", "--no-upnp"}, LaunchMode::Host, false},
                          Case{{"--no-upnp", "--host", "4000"}, LaunchMode::Host, false},
                          Case{{"--host=4001", "--no-upnp"}, LaunchMode::Host, false},
                          Case{{"--join", "example.org", "--no-upnp"}, LaunchMode::Join, false},
                          Case{{"--no-upnp"}, LaunchMode::Local, false}}) {
        const CommandLine line = Parse(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(line.mode, c.mode) << what;
        EXPECT_EQ(line.askRouter, c.askRouter) << what;
    }
    EXPECT_EQ(Parse({"--no-upnp=1", "--host"}).mode, LaunchMode::Error) << "the option takes no value";
}

TEST(CommandLine, HelpAndVersionPrintAndEnd)
{
    const CommandLine help = Parse({"--help"});
    EXPECT_EQ(help.mode, LaunchMode::Print);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.startsWith(QLatin1String("Usage: zalpograd [options]"))) << help.output.toStdString();
    for (const char* part : {"--host", "--join", "--version", "--no-upnp", "HOST[:PORT]", "[ADDRESS]:PORT", "20200"})
        EXPECT_TRUE(help.output.contains(QLatin1String(part))) << part << "\n" << help.output.toStdString();
    EXPECT_EQ(Parse({"-h", "--bogus-ignored?"}).mode, LaunchMode::Error) << "an unknown option is never ignored";
    EXPECT_EQ(Parse({"--host", "--help"}).mode, LaunchMode::Print);

    const CommandLine version = Parse({"--version"});
    EXPECT_EQ(version.mode, LaunchMode::Print);
    EXPECT_EQ(version.output, QStringLiteral("zalpograd 1.0\n"));
}

TEST(CommandLine, MistakesGiveAClearTextAndANonZeroCode)
{
    struct Case {
        QStringList args;
        const char* says;
    };
    for (const Case& c : {
             Case{{"--bogus"}, "bogus"},
             Case{{"-x"}, "'x'"},
             Case{{"--host", "0"}, "'0' is not a port"},
             Case{{"--host", "70000"}, "'70000' is not a port"},
             Case{{"--host", "http"}, "'http' is not a port"},
             Case{{"--join", "[::1"}, "'[::1' is not an address"},
             Case{{"--join", "host:99999"}, "'host:99999' is not an address"},
             Case{{"--host", "--join"}, "cannot be used together"},
             Case{{"stray"}, "Unexpected argument 'stray'"},
             Case{{"--host", "1", "2"}, "Unexpected argument '2'"},
         }) {
        const CommandLine line = Parse(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(line.mode, LaunchMode::Error) << what;
        EXPECT_NE(line.exitCode, 0) << what;
        EXPECT_TRUE(line.output.startsWith(QLatin1String("zalpograd: "))) << line.output.toStdString();
        EXPECT_TRUE(line.output.contains(QString::fromUtf8(c.says))) << what << ": " << line.output.toStdString();
        EXPECT_TRUE(line.output.contains(QLatin1String("--help"))) << what;
    }
}
