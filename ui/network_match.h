// The window's side of a network match, made only when the program is
// started for one: it waits for an opponent (--host) or joins one (--join,
// asking for the address when none was given), says what it is doing in a
// notice of the message panel's look over the board, and once the link is up
// plays the match through the window's game, which shows the rest itself.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class BevelPanel;
class MainWindow;
class MatchHost;
class MatchJoiner;
class QLabel;
class SessionOpponent;
class TcpLink;

class NetworkMatch final : public QObject {
    Q_OBJECT
public:
    // The window must outlive this.
    explicit NetworkMatch(MainWindow& window);
    ~NetworkMatch() override;

    // Waits for one opponent on `port` (0: any free one), on every interface
    // unless told which addresses.
    void Host(quint16 port, const QList<QHostAddress>& addresses = {});
    void Join(const QString& host, quint16 port);
    // Asks for the address first; a cancelled dialog leaves the window as
    // the plain program starts.
    void AskAndJoin();

    // The program is ending: lets go of the link, then waits at most `ms` for
    // what was sent to leave, so that the opponent hears that we left.
    void Close(int ms);

    // Where a host listens, once it does; 0 before.
    quint16 Port() const;
    // What the notice over the board says; empty while it is hidden.
    QString Notice() const;
    BevelPanel* NoticePanel() const { return notice_; }
    const SessionOpponent* Opponent() const { return opponent_.get(); }

private:
    void StartMatch(TcpLink* link, int player);
    void AfterOpponentsMove();
    void LocalMatchMayHaveBegun();
    void DropFinishedMatch();
    void ShowWaiting(const QString& above = {});
    void ShowNotice(const QString& text);
    void HideNotice();

    MainWindow& window_;
    // The host or the joiner owns the link the opponent plays over, so the
    // opponent is declared after them, to go first.
    std::unique_ptr<MatchHost> host_;
    std::unique_ptr<MatchJoiner> joiner_;
    std::unique_ptr<SessionOpponent> opponent_;
    BevelPanel* notice_ = nullptr;
    QLabel* noticeText_ = nullptr;
};
