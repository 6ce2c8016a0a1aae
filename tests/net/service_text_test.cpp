// What discovery shows and announces: names from the network made safe to
// show, the name a host announces within DNS-SD's limit, the protocol in a
// TXT record, and link-local addresses written and read back with their
// interface.
#include <gtest/gtest.h>

#include <avahi-common/alternative.h>
#include <avahi-common/malloc.h>

#include "command_line.h"
#include "host_addresses.h"
#include "service_text.h"

namespace {

// Invalid UTF-8 would turn into replacement characters here, so malformed input to the functions
// under test is passed as raw bytes instead.
QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Unwanted characters are dropped one by one, not as whole sequences: the escape byte goes but its
// printable "[31m" stays. Line breaks and tabs turn into spaces, so the words around them do not
// run together.
TEST(ServiceText, NamesFromTheNetworkAreShownSafely)
{
    struct Case {
        const char* what;
        QByteArray raw;
        const char* shown;
    };
    // Twelve acute accents on one letter, of which two are to survive. The literals are joined in
    // pieces because a hex escape swallows the hex digits after it, and the "e" of "ero" is one.
    const QByteArray zalgo = QByteArray("Z") + QByteArray("\xcc\x81").repeated(12) + "ero";
    const Case cases[] = {
        {"plain", "Игра Алисы на laptop", "Игра Алисы на laptop"},
        {"terminal escapes and a bell", "Evil\x1b[31mred\a", "Evil[31mred"},
        {"a right-to-left override", "Bidi \xe2\x80\xaegnp.exe\xe2\x80\xac", "Bidi gnp.exe"},
        {"isolates and zero-width characters", "A\xe2\x80\x8b" "B\xe2\x81\xa6" "C\xe2\x81\xa9\xef\xbb\xbf", "ABC"},
        {"line breaks, tabs and runs of spaces", "  Two\nlines\t\r  here  ", "Two lines here"},
        {"invalid UTF-8", "Bad\xff\xfe" "bytes", "Bad\xef\xbf\xbd\xef\xbf\xbd" "bytes"},
        {"an overlong encoding", "Slash\xc0\xaf", "Slash\xef\xbf\xbd\xef\xbf\xbd"},
        {"an encoded surrogate", "Half\xed\xa0\x80", "Half\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"a pile of combining marks", zalgo, "Z\xcc\x81\xcc\x81" "ero"},
        {"a mark with nothing under it", "\xcc\x81\xcc\x81" "A", "A"},
        {"private use", "P\xee\x80\x80" "U", "PU"},
        {"nothing left", "\x01\x02\xe2\x80\xae", ""},
    };
    // The limit of 63 characters is longer than any row's result, so nothing here is cut for
    // length.
    for (const Case& c : cases)
        EXPECT_EQ(CleanNetworkText(c.raw, 63).toStdString(), std::string(c.shown)) << c.what;
}

TEST(ServiceText, LongNamesAreCutWithAnEllipsis)
{
    // The ellipsis counts towards the limit: four letters and the sign make five. A text of
    // exactly five, as below, stays whole.
    EXPECT_EQ(CleanNetworkText("abcdefghij", 5), Text("abcd…"));
    EXPECT_EQ(CleanNetworkText("abcde", 5), Text("abcde"));
    // Characters beyond the first plane count as one.
    EXPECT_EQ(CleanNetworkText("\xf0\x9f\x9a\xa2\xf0\x9f\x9a\xa2\xf0\x9f\x9a\xa2", 2), Text("\xf0\x9f\x9a\xa2…"));
}

TEST(ServiceText, TheAnnouncedNameFitsOneLabel)
{
    const QString longUser = QString(40, QChar(0x0416));  // Ж, two bytes each
    const QString longHost = QString(70, QLatin1Char('h'));
    struct Case {
        QString user, host, name;
    };
    // The limit is in bytes. " на laptop" takes 12, leaving 51 of 63 for the user, which holds 25
    // two-byte letters. With the long host, "bob на " takes 9 and leaves 54 for it. An empty user
    // or host takes the joining word away with it.
    const Case cases[] = {
        {Text("Алиса"), Text("laptop"), Text("Алиса на laptop")},
        {longUser, Text("laptop"), QString(25, QChar(0x0416)) + Text(" на laptop")},
        {Text("bob\x1b[2J\n"), Text("pc"), Text("bob[2J на pc")},
        {Text(""), Text("pc"), Text("pc")},
        {Text("bob"), Text(""), Text("bob")},
        {Text("bob"), longHost, Text("bob на ") + QString(54, QLatin1Char('h'))},
    };
    for (const Case& c : cases) {
        const QString name = AnnouncedGameName(c.user, c.host);
        EXPECT_EQ(name.toStdString(), c.name.toStdString());
        EXPECT_LE(name.toUtf8().size(), MostServiceNameBytes);
    }
    // Five bytes would split the third letter, so the cut falls back to four; below, the ship
    // needs four bytes and finds three left, so it goes whole.
    EXPECT_EQ(CutToUtf8Bytes(Text("ЖЖЖ"), 5), Text("ЖЖ"));
    EXPECT_EQ(CutToUtf8Bytes(Text("a\xf0\x9f\x9a\xa2"), 4), Text("a"));
}

// A name taken by another service is announced as "name #2": still one label.
TEST(ServiceText, TheNameAfterACollisionFitsOneLabel)
{
    const QByteArray full = AnnouncedGameName(QString(40, QChar(0x0416)), Text("laptop")).toUtf8();
    // The string belongs to the caller and must go back through avahi_free, so it is copied into
    // `second` first.
    char* next = avahi_alternative_service_name(full.constData());
    const QByteArray second(next);
    avahi_free(next);
    EXPECT_LE(second.size(), MostServiceNameBytes);
    EXPECT_TRUE(second.endsWith(" #2")) << second.constData();
    // A replacement character would show that shortening had split a multi-byte letter.
    EXPECT_FALSE(QString::fromUtf8(second).contains(QChar::ReplacementCharacter)) << second.constData();
}

// Zero stands for no usable protocol. The key matches in either case but must be whole, and the
// value must be all digits and fit 64 bits: twenty nines are refused, not wrapped round.
TEST(ServiceText, TheProtocolInATxtRecord)
{
    struct Case {
        QList<QByteArray> entries;
        quint64 protocol;
    };
    const Case cases[] = {
        {{"txtvers=1", "protocol=2"}, 2},
        {{"PROTOCOL=3"}, 3},
        {{"protocol="}, 0},
        {{"protocol=2x"}, 0},
        {{"protocol=\x1b[2J"}, 0},
        {{"protocol=99999999999999999999"}, 0},
        {{"protocolx=2"}, 0},
        {{}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProtocolInTxt(c.entries), c.protocol) << (c.entries.isEmpty() ? "" : c.entries[0].constData());
}

TEST(ServiceText, LinkLocalAddressesAreWrittenAndReadWithTheirInterface)
{
    QHostAddress ipv6(QStringLiteral("fe80::1"));
    ipv6.setScopeId(QStringLiteral("veth0"));
    EXPECT_EQ(JoinText(ipv6, 20200), QStringLiteral("[fe80::1%veth0]:20200"));
    EXPECT_EQ(JoinText(QHostAddress(QStringLiteral("169.254.47.1")), 20200), QStringLiteral("169.254.47.1:20200"));
    // The interface is written for a link-local IPv6 address; a global one drops it even when it
    // is set.
    QHostAddress global(QStringLiteral("2001:db8::5"));
    global.setScopeId(QStringLiteral("eth0"));
    EXPECT_EQ(JoinText(global, 4000), QStringLiteral("[2001:db8::5]:4000"));

    struct Case {
        const char* typed;
        // Null where the text must be refused. A row typed without a port expects 20200, and an
        // unbracketed IPv6 address is taken whole as the host.
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"[fe80::1%eth0]:20200", "fe80::1%eth0", 20200},
        {"[fe80::abcd:ef01%wlp2s0]:4000", "fe80::abcd:ef01%wlp2s0", 4000},
        {"[fe80::1%2]", "fe80::1%2", 20200},
        {"fe80::1%eth0", "fe80::1%eth0", 20200},
        {"169.254.47.1:20200", "169.254.47.1", 20200},
        {"[fe80::1%]:20200", nullptr, 0},
        {"[fe80::1%eth 0]:20200", nullptr, 0},
        {"[fe80::1%eth0/x]:20200", nullptr, 0},
    };
    for (const Case& c : cases) {
        const auto read = ParseJoinAddress(Text(c.typed));
        // ASSERT ends the test on a mismatch, so the lines below never read an empty result or
        // build text from a null host.
        ASSERT_EQ(read.has_value(), c.host != nullptr) << c.typed;
        if (!read)
            continue;
        EXPECT_EQ(read->host, Text(c.host)) << c.typed;
        EXPECT_EQ(read->port, c.port) << c.typed;
    }
}
