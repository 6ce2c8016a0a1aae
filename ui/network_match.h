// The window's side of a network match, made only when the program is
// started for one: it waits for an opponent (--host) or joins one (--join,
// asking for the address when none was given), says what it is doing in a
// notice of the message panel's look over the board, and once the link is up
// plays the match through the window's game, which shows the rest itself.
// It lives in the network module, which the program loads only when asked.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include "game_timer.h" // QtTimers
#include "network_play.h"
#include "match_session.h" // CoinSource
#include "wire.h"          // Role

class BevelPanel;
class GameAnnouncer;
class JoinDialog;
class MatchHost;
class MatchWindow;
class MatchJoiner;
class QLabel;
class ResumableLink;
class SessionOpponent;
class TcpLink;

class NetworkMatch final : public QObject, public NetworkPlay {
    Q_OBJECT
public:
    // How this side plays: the restore time, where a host listens (every
    // interface when none is named), and where this side's half of the coin
    // comes from (the system's generator unless a caller that needs to know
    // who fires first fixes it; a fixed half of one side alone still leaves
    // the coin fair).
    struct Setup {
        std::optional<int> restoreMs;
        QList<QHostAddress> listenOn;
        CoinSource coin;
    };

    // The window must outlive this.
    NetworkMatch(MatchWindow& window, Setup setup);
    ~NetworkMatch() override;

    // NetworkPlay
    void Host(quint16 port) override;
    void Join(const QString& host, quint16 port) override;
    void AskAndJoin() override;
    void Close(int ms) override;

private:
    void StartMatch(TcpLink* link, Role role);
    void ConnectionLost();
    void MatchOver();
    void MatchBegunHere();
    void DropFinishedMatch();
    void ShowWaiting(const QString& above = {});
    // `announced`: told to screen readers as well; a countdown is not, each second.
    void ShowNotice(const QString& text, bool announced = true);
    void HideNotice();

    MatchWindow& window_;
    const Setup setup_;
    QtTimers timers_;
    // The host or the joiner owns each connection the match's link runs
    // over, and the opponent plays over that link, so each is declared after
    // what it needs, to go first.
    std::unique_ptr<MatchHost> host_;
    std::unique_ptr<MatchJoiner> joiner_;
    std::unique_ptr<ResumableLink> link_;
    std::unique_ptr<SessionOpponent> opponent_;
    // Finding games on the local network: the host's announcement while it
    // waits for an opponent, and the join dialog, kept for another choice
    // while a game chosen in it is being joined.
    std::unique_ptr<GameAnnouncer> announcer_;
    std::unique_ptr<JoinDialog> joinDialog_;
    BevelPanel* notice_ = nullptr;
    QLabel* noticeText_ = nullptr;
};
