#include "network_match.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLoggingCategory>
#include <QTimer>

#include "bevel_panel.h"
#include "game_announcer.h"
#include "host_addresses.h"
#include "join_dialog.h"
#include "link_restoration.h"
#include "look.h"
#include "match_host.h"
#include "match_joiner.h"
#include "match_window.h"
#include "net_texts.h"
#include "resumable_link.h"
#include "session_opponent.h"
#include "to_qstring.h"
#include "wire.h"

// Off unless asked for (QT_LOGGING_RULES="zalpograd.network.debug=true"):
// what the network side does, for whoever watches a match from outside.
Q_LOGGING_CATEGORY(NetworkLog, "zalpograd.network", QtWarningMsg)

namespace {

// At most this many addresses are listed; a machine with more has its first
// ones shown, the IPv4 ones leading.
constexpr int MostAddresses = 8;

QString OneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString FailureText(HandshakeFailure why, quint64 version)
{
    switch (why) {
    case HandshakeFailure::ConnectFailed:
    case HandshakeFailure::Closed:
        return ToQString(NetConnectFailed);
    case HandshakeFailure::NoAnswer:
        return ToQString(NetNoAnswer);
    case HandshakeFailure::Stranger:
        return ToQString(NetNotOurGame);
    case HandshakeFailure::VersionMismatch:
        return ToQString(NetVersionMismatch(version, ProtocolVersion));
    case HandshakeFailure::Busy:
        return ToQString(NetHostBusy);
    }
    return ToQString(NetConnectFailed);
}

} // namespace

NetworkMatch::NetworkMatch(MatchWindow& window, Setup setup)
    : window_(window), setup_(std::move(setup))
{
    // A match at one screen, begun in the window, ends the waiting.
    window.WhenMatchBegunHere(this, [this] { MatchBegunHere(); });
}

NetworkMatch::~NetworkMatch() = default;

void NetworkMatch::Host(quint16 port)
{
    host_ = std::make_unique<MatchHost>(timers_);
    if (!host_->Listen(port, setup_.listenOn)) {
        qCDebug(NetworkLog) << "cannot listen on port" << port << host_->ErrorText();
        host_.reset();
        ShowNotice(ToQString(NetPortUnavailable(port)));
        return;
    }
    qCDebug(NetworkLog) << "listening on port" << host_->Port();
    connect(host_.get(), &MatchHost::OpponentArrived, this, [this](TcpLink* link) { StartMatch(link, Role::Host); });
    connect(host_.get(), &MatchHost::CallerRejected, this, [this](HandshakeFailure why, quint64 version) {
        ShowWaiting(FailureText(why, version));
    });
    ShowWaiting();
}

void NetworkMatch::ShowWaiting(const QString& above)
{
    const quint16 port = host_->Port();
    QStringList addresses = ShareableAddresses(port);
    if (addresses.size() > MostAddresses)
        addresses = addresses.mid(0, MostAddresses);
    if (addresses.isEmpty())
        addresses << QStringLiteral("этого компьютера, порт %1").arg(port);
    QStringList lines;
    if (!above.isEmpty())
        lines << above;
    lines << ToQString(NetWaitingForOpponent) << ToQString(NetTellAddress) << addresses;
    ShowNotice(lines.join(QLatin1Char('\n')));
    if (!announcer_)
        announcer_ = std::make_unique<GameAnnouncer>(port);
}

void NetworkMatch::Join(const QString& host, quint16 port)
{
    joiner_ = std::make_unique<MatchJoiner>(timers_);
    connect(joiner_.get(), &MatchJoiner::Joined, this, [this](TcpLink* link) { StartMatch(link, Role::Joiner); });
    connect(joiner_.get(), &MatchJoiner::Failed, this, [this](HandshakeFailure why, quint64 version) {
        qCDebug(NetworkLog) << "joining failed:" << int(why);
        ShowNotice(FailureText(why, version));
        // A game chosen in the join dialog: the dialog comes back with why.
        if (joinDialog_)
            joinDialog_->ShowJoinFailed(FailureText(why, version));
        // Not from within the joiner's own signal.
        QTimer::singleShot(0, this, [this] {
            if (joiner_ && !opponent_)
                joiner_.reset();
            if (joinDialog_ && !opponent_)
                AskAndJoin();
        });
    });
    ShowNotice(ToQString(NetConnecting));
    qCDebug(NetworkLog).noquote() << "joining" << host << "port" << port;
    joiner_->Join(host, port);
}

void NetworkMatch::AskAndJoin()
{
    // Over the window, as the window's own dialogs stand.
    if (!joinDialog_)
        joinDialog_ = std::make_unique<JoinDialog>(window_.NoticeParent()->window());
    JoinDialog& dialog = *joinDialog_;
    if (window_.RunModal(&dialog) != JoinDialog::Ok || !dialog.Address()) {
        joinDialog_.reset();
        return;
    }
    // The player may have begun a match at one screen behind the dialog.
    if (window_.Match().State().active) {
        joinDialog_.reset();
        return;
    }
    Join(dialog.Address()->host, dialog.Address()->port);
}

void NetworkMatch::StartMatch(TcpLink* link, Role role)
{
    // A match at one screen, begun while we waited, is never taken over.
    if (opponent_ || window_.Match().State().active) {
        link->Close();
        return;
    }
    qCDebug(NetworkLog) << "connected, the coin is tossed; this side the" << (role == Role::Host ? "host" : "joiner");
    // Nobody else is invited, and nobody else is looked for.
    announcer_.reset();
    joinDialog_.reset();
    HideNotice();
    link_ = std::make_unique<ResumableLink>(link, timers_, setup_.restoreMs.value_or(DefaultRestoreMs));
    connect(link_.get(), &ResumableLink::Lost, this, &NetworkMatch::ConnectionLost);
    connect(link_.get(), &ResumableLink::Countdown, this,
            [this](int seconds) { ShowNotice(ToQString(NetLinkRestoring(seconds)), false); });
    connect(link_.get(), &ResumableLink::Restored, this, [this] {
        qCDebug(NetworkLog) << "the connection is back";
        HideNotice();
    });
    if (host_)
        RestoreThroughHost(*link_, *host_);
    if (joiner_)
        RestoreThroughJoiner(*link_, *joiner_);
    opponent_ = std::make_unique<SessionOpponent>(*link_, role, window_.Match(), [this] { MatchOver(); }, setup_.coin);
}

// The match goes on at both screens while the connection is away; the
// joiner calls again, the host waits for it.
void NetworkMatch::ConnectionLost()
{
    qCDebug(NetworkLog) << "the connection broke; restoring it";
    ShowNotice(ToQString(NetLinkRestoring(link_->SecondsLeft())));
}

void NetworkMatch::MatchOver()
{
    qCDebug(NetworkLog) << "the match is over";
    // Not from within the opponent, which is still handling the end.
    QTimer::singleShot(0, this, &NetworkMatch::DropFinishedMatch);
}

// A match that is over needs its link no more, and a host that listened for
// it stops: the window is a game at one screen again.
void NetworkMatch::DropFinishedMatch()
{
    if (opponent_ && !opponent_->Over())
        return;
    opponent_.reset();
    link_.reset();
    host_.reset();
    joiner_.reset();
    announcer_.reset();
    HideNotice();
}

// The player would rather play at this screen. A match under way was left,
// and the game told its opponent; one whose coin is still in the air is
// left here, so that it cannot take over the match just begun.
void NetworkMatch::MatchBegunHere()
{
    HideNotice();
    if (opponent_ && !opponent_->Over())
        opponent_->Leave();
    DropFinishedMatch();
}

void NetworkMatch::Close(int ms)
{
    announcer_.reset();
    joinDialog_.reset();
    opponent_.reset();
    link_.reset();
    host_.reset();
    joiner_.reset();
    FlushClosedLinks(ms);
}

void NetworkMatch::ShowNotice(const QString& text, bool announced)
{
    if (!notice_) {
        // Above the board and the message panel, in the message panel's look.
        notice_ = new BevelPanel(window_.NoticeParent(), Bevel::Raised, Bevel::None);
        notice_->setObjectName(QStringLiteral("networkNotice"));
        notice_->SetColor(FormColor);
        noticeText_ = new QLabel(notice_);
        noticeText_->setObjectName(QStringLiteral("networkNoticeText"));
        noticeText_->setFont(AppFont(true));
        noticeText_->setAlignment(Qt::AlignCenter);
        // The address can be selected and pasted (X's primary selection);
        // the keyboard stays with the board.
        noticeText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        noticeText_->setFocusPolicy(Qt::NoFocus);
    }
    qCDebug(NetworkLog).noquote() << "notice:" << OneLine(text);
    noticeText_->setText(text);
    const QFontMetrics metrics(noticeText_->font());
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // A notice of one or two lines stands exactly where the message panel
    // does, a longer one grows about the same centre.
    const QRect message = window_.MessagePlace();
    QRect place = message;
    if (lines.size() > 2 || width > message.width() - 2) {
        place.setSize(QSize(std::max(message.width(), width + 16),
                            std::max(message.height(), int(lines.size()) * metrics.lineSpacing() + 14)));
        place.moveCenter(message.center());
    }
    notice_->setGeometry(place);
    noticeText_->setGeometry(notice_->rect().adjusted(1, 1, -1, -1));
    notice_->raise();
    notice_->show();
    notice_->setAccessibleName(text);
    // Heard as the game's own words are.
    if (announced)
        window_.Announce(text);
}

void NetworkMatch::HideNotice()
{
    if (notice_)
        notice_->hide();
}
