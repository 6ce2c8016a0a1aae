#include "resumable_link.h"

#include "wire.h"

ResumableLink::ResumableLink(TcpLink* first, TimerSource& timers, int restoreMs, QObject* parent)
    : QObject(parent), restoreMs_(restoreMs), token_(first->Token()), timers_(timers),
      deadline_(timers.NewTimer([this] { GiveUp(LinkEnd::Closed); })),
      tick_(timers.NewTimer([this] { emit Countdown(SecondsLeft()); }))
{
    deadline_->SetInterval(std::uint32_t(restoreMs));
    tick_->SetInterval(1000);
    link_ = first;
}

ResumableLink::~ResumableLink()
{
    Close();
}

int ResumableLink::SecondsLeft() const
{
    if (state_ != State::Down)
        return 0;
    const qint64 left = restoreMs_ - qint64(timers_.NowMs() - downSince_);
    return left <= 0 ? 0 : int((left + 999) / 1000);
}

void ResumableLink::SetReceiver(LinkReceiver* receiver)
{
    receiver_ = receiver;
    // What the connection took before there was a receiver waits in it.
    if (link_ && state_ == State::Up)
        link_->SetReceiver(receiver ? this : nullptr);
}

void ResumableLink::Send(const QByteArray& payload)
{
    if (state_ == State::Closed)
        return;
    sent_.push_back(payload);
    if (state_ == State::Up && link_)
        link_->Send(payload);
}

void ResumableLink::Close()
{
    if (state_ == State::Closed)
        return;
    state_ = State::Closed;
    deadline_->Stop();
    tick_->Stop();
    receiver_ = nullptr;
    Detach();
}

void ResumableLink::SetRestorable(bool restorable)
{
    restorable_ = restorable;
    if (!restorable && state_ == State::Down)
        GiveUp(LinkEnd::Closed);
}

void ResumableLink::Resume(TcpLink* link, quint64 theirReceived)
{
    if (state_ == State::Closed) {
        link->Close();
        return;
    }
    Detach();
    if (theirReceived > sent_.size()) {
        link->Close();
        GiveUp(LinkEnd::BadFrame);
        return;
    }
    const bool wasDown = state_ == State::Down;
    state_ = State::Up;
    deadline_->Stop();
    tick_->Stop();
    Attach(link);
    for (std::size_t i = std::size_t(theirReceived); i < sent_.size(); ++i)
        link->Send(sent_[i]);
    if (wasDown)
        emit Restored();
}

void ResumableLink::MessageReceived(const QByteArray& payload)
{
    // The peer counts what it sent the same way: every message but the
    // keepalives, which its link sends on its own. One that does not decode
    // is counted as well; the session ends the match on it anyway.
    const std::optional<Message> message = DecodeMessage(payload);
    if (!message || KindOf(*message) != MessageKind::Keepalive)
        ++received_;
    if (receiver_)
        receiver_->MessageReceived(payload);
}

// A frame out of bounds is the peer's doing, not the network's; anything else
// may be a network that broke, and waits for the peer to come back, unless
// nothing is owed either way.
void ResumableLink::LinkEnded(LinkEnd why)
{
    if (state_ != State::Up)
        return;
    link_ = nullptr; // a link calls this last, once it has closed
    if (why == LinkEnd::BadFrame || !restorable_) {
        GiveUp(why);
        return;
    }
    state_ = State::Down;
    downSince_ = timers_.NowMs();
    deadline_->Start();
    tick_->Start();
    emit Lost();
    emit Countdown(SecondsLeft());
}

void ResumableLink::Attach(TcpLink* link)
{
    link_ = link;
    link->SetReceiver(receiver_ ? this : nullptr);
}

void ResumableLink::Detach()
{
    if (TcpLink* old = link_.data()) {
        link_ = nullptr;
        old->SetReceiver(nullptr);
        old->Close();
    }
}

void ResumableLink::GiveUp(LinkEnd why)
{
    LinkReceiver* told = receiver_;
    Close();
    if (told)
        told->LinkEnded(why);
}
