// A MatchLink that outlives a broken connection: the session above it sees
// one link from the handshake to its match's end, while below it a TCP
// connection that breaks is replaced by the returning joiner's. Each side
// counts the messages it takes (keepalives aside) and keeps those it sent; on
// the new connection each has told the other its count, and what the other
// missed goes out again, in order. The session hears of the break only if no
// connection comes back within the restore time.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

#include "match_link.h"
#include "tcp_link.h"
#include "timer_source.h"

// Milliseconds a broken connection may take to come back.
inline constexpr int DefaultRestoreMs = 120000;

class ResumableLink final : public QObject, public MatchLink, private LinkReceiver {
    Q_OBJECT
public:
    // `first` has done its handshake; whoever made it keeps owning it, as
    // every later one. The restore time runs on `timers`, which must outlive
    // the link.
    ResumableLink(TcpLink* first, TimerSource& timers, int restoreMs = DefaultRestoreMs, QObject* parent = nullptr);
    ~ResumableLink() override;
    ResumableLink(const ResumableLink&) = delete;
    ResumableLink& operator=(const ResumableLink&) = delete;

    // The match's secret, for the returning joiner to show and the host to check.
    const ResumeToken& Token() const { return token_; }
    // Messages of the match taken from the other side so far.
    quint64 Received() const { return received_; }
    // The connection is broken and may yet come back.
    bool Down() const { return state_ == State::Down; }
    // While it is down, whole seconds until the match is given up, rounded up.
    int SecondsLeft() const;

    // A connection of the returning side, its handshake done, and how many of
    // our messages that side had taken: what it missed goes out again. Taken
    // while the old connection seems up as well, as its side may not have
    // noticed the break yet. A count above what we sent is a lie that ends
    // the match as a broken message.
    void Resume(TcpLink* link, quint64 theirReceived);

    // MatchLink
    void SetReceiver(LinkReceiver* receiver) override;
    void Send(const QByteArray& payload) override;
    void Close() override;
    // Not restorable, a connection that breaks ends the link at once, as the
    // other side's leaving: no countdown, no call again.
    void SetRestorable(bool restorable) override;

signals:
    // The connection broke; the countdown starts.
    void Lost();
    // Each second while it is down.
    void Countdown(int secondsLeft);
    void Restored();

private:
    enum class State : std::uint8_t { Up, Down, Closed };

    // LinkReceiver, for the connection of the moment
    void MessageReceived(const QByteArray& payload) override;
    void LinkEnded(LinkEnd why) override;

    void Attach(TcpLink* link);
    void Detach();
    void GiveUp(LinkEnd why);

    QPointer<TcpLink> link_;
    const int restoreMs_;
    LinkReceiver* receiver_ = nullptr;
    State state_ = State::Up;
    bool restorable_ = true;
    ResumeToken token_{};
    std::vector<QByteArray> sent_;
    quint64 received_ = 0;
    TimerSource& timers_;
    std::unique_ptr<Timer> deadline_;
    std::unique_ptr<Timer> tick_;
    std::uint64_t downSince_ = 0; // on the timers' clock
};
