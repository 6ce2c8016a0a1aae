// The addresses a host tells its friend, written so that the command line
// and the join dialog read them back as they were.
#include <gtest/gtest.h>

#include "command_line.h"
#include "host_addresses.h"

TEST(JoinAddress, TheHostsAddressesAreWrittenAsAJoinerReadsThem)
{
    for (const char* text : {"192.168.1.5", "10.0.0.1", "2001:db8::5", "fd00::1:2"}) {
        const QString written = JoinText(QHostAddress(QString::fromLatin1(text)), 4321);
        const auto read = ParseJoinAddress(written);
        ASSERT_TRUE(read.has_value()) << written.toStdString();
        EXPECT_EQ(QHostAddress(read->host), QHostAddress(QString::fromLatin1(text))) << written.toStdString();
        EXPECT_EQ(read->port, 4321);
    }
    for (const QString& shown : ShareableAddresses(DefaultPort)) {
        EXPECT_TRUE(ParseJoinAddress(shown).has_value()) << shown.toStdString();
        EXPECT_FALSE(shown.startsWith(QLatin1String("127."))) << shown.toStdString();
        EXPECT_FALSE(shown.startsWith(QLatin1String("[::1]"))) << shown.toStdString();
    }
}
