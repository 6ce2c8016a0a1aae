// The router's answers as the host's notice tells them: which public
// addresses a friend across the internet can reach, what the worker's
// findings come to, and the words for each outcome, which must fit the
// waiting notice's width.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QStringList>

#include "message_font.h"
#include "router_outcome.h"
#include "router_texts.h"

namespace {

// The waiting notice grows about the message panel, but never past the
// board it stands on: 420 pixels less its margins.
constexpr int NoticeTextWidth = 420 - 16;

} // namespace

TEST(RouterAddress, IsPublicOnlyOutsideEverySpecialBlock)
{
    struct Case {
        const char* text;
        // Invalid is for text that is not four plain decimal octets, a leading zero or a stray
        // space included; a well-formed address of no use on the internet gets one of the other
        // values.
        AddressReach reach;
    };
    // Each row spells out Case because the loop deduces the list's type from its elements, and
    // bare braces would give it nothing to go by.
    for (const Case& c : {
             Case{"203.0.114.7", AddressReach::Public},
             Case{"8.8.8.8", AddressReach::Public},
             Case{"1.0.0.1", AddressReach::Public},
             Case{"223.255.255.255", AddressReach::Public},
             // RFC 1918, at both edges of each block and just past them.
             Case{"10.0.0.0", AddressReach::Private},
             Case{"10.255.255.255", AddressReach::Private},
             Case{"11.0.0.0", AddressReach::Public},
             Case{"172.16.0.1", AddressReach::Private},
             Case{"172.31.255.255", AddressReach::Private},
             Case{"172.32.0.0", AddressReach::Public},
             Case{"172.15.255.255", AddressReach::Public},
             Case{"192.168.1.1", AddressReach::Private},
             Case{"192.169.0.0", AddressReach::Public},
             // A provider's shared block, 100.64.0.0/10.
             Case{"100.64.0.0", AddressReach::Shared},
             Case{"100.127.255.255", AddressReach::Shared},
             Case{"100.63.255.255", AddressReach::Public},
             Case{"100.128.0.0", AddressReach::Public},
             Case{"169.254.20.1", AddressReach::LinkLocal},
             Case{"169.255.0.1", AddressReach::Public},
             Case{"0.0.0.0", AddressReach::Reserved},
             Case{"127.0.0.1", AddressReach::Reserved},
             Case{"192.0.0.9", AddressReach::Reserved},
             Case{"192.0.2.1", AddressReach::Reserved},
             Case{"198.18.0.1", AddressReach::Reserved},
             Case{"198.19.255.255", AddressReach::Reserved},
             Case{"198.51.100.2", AddressReach::Reserved},
             Case{"203.0.113.7", AddressReach::Reserved},
             Case{"224.0.0.1", AddressReach::Reserved},
             Case{"255.255.255.255", AddressReach::Reserved},
             // What a careless or hostile router may write instead.
             Case{"", AddressReach::Invalid},
             Case{"1.2.3", AddressReach::Invalid},
             Case{"1.2.3.4.5", AddressReach::Invalid},
             Case{"256.1.1.1", AddressReach::Invalid},
             Case{"01.2.3.4", AddressReach::Invalid},
             Case{" 1.2.3.4", AddressReach::Invalid},
             Case{"1.2.3.4\n", AddressReach::Invalid},
             Case{"0x8.8.8.8", AddressReach::Invalid},
             Case{"2001:db8::1", AddressReach::Invalid},
             Case{"<b>8.8.8.8</b>", AddressReach::Invalid},
             Case{"8.8.8.8.nip.io", AddressReach::Invalid},
             Case{"123.123.123.1234567890", AddressReach::Invalid},
         })
        EXPECT_EQ(ClassifyPublicAddress(QString::fromLatin1(c.text)), c.reach) << '"' << c.text << '"';
    EXPECT_EQ(ClassifyPublicAddress(QString::fromLatin1("1.2.3.4\0", 8)), AddressReach::Invalid) << "a NUL inside";
}

TEST(RouterFindings, ComeToOneOutcome)
{
    using enum GatewayState;
    using enum MappingResult;
    struct Case {
        const char* what;
        // Filled by position: state, address, mapping result, error code, port. The last two are
        // both plain numbers, so rows with them swapped could still compile.
        GatewayFindings findings;
        RouterOutcome outcome;
        // Kept apart from the outcome, since NotPublic occurs with a mapping made and with one
        // refused.
        bool mapped;
        const char* address;
    };
    for (const Case& c : {
             Case{"nobody answered", {None, "", NotTried, 0, 20200}, RouterOutcome::NoGateway, false, ""},
             Case{"mapped on a public address", {Connected, "198.51.99.7", Made, 0, 20200}, RouterOutcome::Mapped,
                  true, "198.51.99.7"},
             Case{"our own mapping from a crash, renewed", {Connected, "198.51.99.7", RenewedOwn, 0, 20200},
                  RouterOutcome::Mapped, true, "198.51.99.7"},
             Case{"another computer has the port", {Connected, "198.51.99.7", Conflict, 718, 20200},
                  RouterOutcome::Conflict, false, "198.51.99.7"},
             Case{"refused for another reason", {Connected, "198.51.99.7", Failed, 606, 20200},
                  RouterOutcome::Refused, false, "198.51.99.7"},
             Case{"behind another router, mapped all the same", {NotConnected, "192.168.0.2", Made, 0, 20200},
                  RouterOutcome::NotPublic, true, "192.168.0.2"},
             Case{"a shared address, the mapping refused", {NotConnected, "100.64.3.4", Failed, 501, 20200},
                  RouterOutcome::NotPublic, false, "100.64.3.4"},
             Case{"not connected, with a public address", {NotConnected, "198.51.99.7", NotTried, 0, 20200},
                  RouterOutcome::NoGateway, false, ""},
             Case{"an address that is none", {Connected, "1.2.3.4; rm", NotTried, 0, 20200},
                  RouterOutcome::NoGateway, false, ""},
             Case{"no address at all", {Connected, "", NotTried, 0, 20200}, RouterOutcome::NoGateway, false, ""},
             // The library vouches for the address it found connected; its list
             // of reserved blocks is the one a preloaded stand-in replaces.
             Case{"connected, as the library judged it", {Connected, "169.254.20.1", Made, 0, 20200},
                  RouterOutcome::Mapped, true, "169.254.20.1"},
         }) {
        const RouterReport report = Conclude(c.findings);
        EXPECT_EQ(report.outcome, c.outcome) << c.what;
        EXPECT_EQ(report.mapped, c.mapped) << c.what;
        EXPECT_EQ(report.address, QString::fromLatin1(c.address)) << c.what;
        // The port comes through whatever the outcome, as the notice for NoGateway still has to
        // name the port to open by hand.
        EXPECT_EQ(report.port, 20200) << c.what;
    }
    // Made and RenewedOwn both come to Mapped, so the table above cannot tell them apart; this
    // flag is what keeps the difference.
    EXPECT_TRUE(Conclude({GatewayState::Connected, "198.51.99.7", MappingResult::RenewedOwn, 0, 1}).renewedOwn);
    EXPECT_FALSE(Conclude({GatewayState::Connected, "198.51.99.7", MappingResult::Made, 0, 1}).renewedOwn);
}

TEST(RouterNotice, SaysWhatHappenedAndWhatIsLeftToDo)
{
    // Builds a report by hand, without Conclude, and leaves `mapped` and `renewedOwn` as
    // RouterReport starts them. The error code matters to the text for Refused, which quotes it;
    // rows without an error leave it at 0.
    const auto report = [](RouterOutcome outcome, const char* address, AddressReach reach, int error = 0) {
        RouterReport r;
        r.outcome = outcome;
        r.address = QString::fromLatin1(address);
        r.port = 20200;
        r.reach = reach;
        r.errorCode = error;
        return r;
    };
    using enum AddressReach;
    struct Case {
        RouterReport report;
        // Compared whole, so the place of the line break is part of what is checked.
        const char* says;
    };
    for (const Case& c : {
             Case{report(RouterOutcome::Asking, "", Invalid), "Через интернет: спрашиваем роутер…"},
             Case{report(RouterOutcome::Mapped, "203.0.113.7", Public), "Через интернет: 203.0.113.7:20200"},
             Case{report(RouterOutcome::NotPublic, "192.168.0.2", Private),
                  "Роутер стоит за другим роутером (192.168.0.2):\nоткройте порт 20200 и на внешнем роутере"},
             Case{report(RouterOutcome::NotPublic, "100.64.3.4", Shared),
                  "У роутера общий адрес провайдера (100.64.3.4):\nпорт 20200 должен открыть и провайдер"},
             Case{report(RouterOutcome::NotPublic, "169.254.20.1", LinkLocal),
                  "Адрес роутера 169.254.20.1 — не из интернета:\nоткройте порт 20200 и на внешнем роутере"},
             Case{report(RouterOutcome::Conflict, "", Invalid, 718),
                  "Порт 20200 на роутере отдан другому\nкомпьютеру: выберите другой порт"},
             Case{report(RouterOutcome::Refused, "", Invalid, 606),
                  "Роутер не открыл порт 20200 (ошибка 606):\nоткройте его на роутере вручную"},
             Case{report(RouterOutcome::NoGateway, "", Invalid),
                  "Роутер не ответил: для игры через интернет\nоткройте порт 20200 на роутере вручную"},
         })
        EXPECT_EQ(RouterNotice(c.report), c.says);
}

TEST(RouterNotice, FitsTheWaitingNoticeInTwoLines)
{
    // Widths come from the font the message panel uses, and Qt needs its GUI application object to
    // exist before fonts are measured.
    const QFontMetrics metrics(MessageFont());
    // Six outcomes with five reaches give 30 notices, measured without asking which pairs Conclude
    // would produce, so a new wording for either is held to the width too.
    for (auto outcome : {RouterOutcome::Asking, RouterOutcome::Mapped, RouterOutcome::NotPublic,
                         RouterOutcome::Conflict, RouterOutcome::Refused, RouterOutcome::NoGateway})
        for (auto reach : {AddressReach::Private, AddressReach::Shared, AddressReach::LinkLocal,
                           AddressReach::Reserved, AddressReach::Public}) {
            // The widest address and port there are.
            RouterReport report{outcome, QStringLiteral("255.255.255.255"), 65535, reach, true, false, 65535};
            // Converted back from UTF-8 before measuring, since a Cyrillic letter takes two bytes
            // but is one character to the font. A notice without a line break gives a list of one.
            const QStringList lines = QString::fromStdString(RouterNotice(report)).split(QLatin1Char('\n'));
            EXPECT_LE(lines.size(), 2) << lines.join(QLatin1Char('|')).toStdString();
            // Each line is measured by itself, because the break starts a new line and the widths
            // do not add up.
            for (const QString& line : lines)
                EXPECT_LE(metrics.horizontalAdvance(line), NoticeTextWidth) << line.toStdString();
        }
}
