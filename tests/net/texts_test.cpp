// Every text of a network match fits the message panel: 185 x 41 pixels,
// the window's bold 11-pixel font, at most two lines.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

#include <set>

#include "message_font.h"
#include "net_texts.h"
#include "texts.h"

namespace {

// The panel's inner width: a pixel of bevel on either side.
constexpr int PanelTextWidth = 185 - 2;
constexpr int PanelTextHeight = 41 - 2;

std::vector<std::string> AllTexts()
{
    std::vector<std::string> texts = {NetWaitingForOpponent,  NetTellAddress,       NetConnecting,
                                      WaitingForFleetMessage, OpponentsTurnMessage, NetOpponentLeft,
                                      NetConnectionLost,      NetConnectFailed,     NetNoAnswer,
                                      NetHostBusy,            NetNotOurGame,        NetPortUnavailable(65535),
                                      NetVersionMismatch(12, 1), NetLinkRestoring(120), OpponentOffersAgainMessage("F5"),
                                      WaitingForAgainMessage};
    for (int v = 0; v < ViolationCount; ++v)
        texts.push_back(NetRulesBroken(Violation(v)));
    return texts;
}

} // namespace

TEST(NetTexts, FitTheMessagePanel)
{
    const QFontMetrics metrics(MessageFont());
    EXPECT_TRUE(QFontInfo(MessageFont()).family().contains(QLatin1String("Liberation")))
        << "measured in " << QFontInfo(MessageFont()).family().toStdString();
    for (const std::string& text : AllTexts()) {
        const QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
        EXPECT_LE(lines.size(), 2) << text;
        EXPECT_LE(lines.size() * metrics.height(), PanelTextHeight) << text;
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), PanelTextWidth) << line.toStdString() << ": "
                                                                       << metrics.horizontalAdvance(line) << " px";
    }
}

TEST(NetTexts, EachViolationHasAReasonOfItsOwn)
{
    std::set<std::string> reasons;
    for (int v = 0; v < ViolationCount; ++v)
        EXPECT_TRUE(reasons.insert(ViolationReason(Violation(v))).second) << ViolationReason(Violation(v));
}
