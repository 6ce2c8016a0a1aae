#include "memory_link.h"

void MemoryLinkPair::End::Send(const QByteArray& payload)
{
    if (closed_)
        return;
    pair_.queue_.push_back(Item{1 - side_, FrameOf(payload)});
}

void MemoryLinkPair::End::Close()
{
    if (closed_)
        return;
    closed_ = true;
    pair_.queue_.push_back(Item{1 - side_, {}, true, LinkEnd::Closed});
}

void MemoryLinkPair::InjectBytes(End& to, const QByteArray& bytes)
{
    queue_.push_back(Item{to.side_, bytes});
}

void MemoryLinkPair::InjectEnd(End& to, LinkEnd why)
{
    queue_.push_back(Item{to.side_, {}, true, why});
}

void MemoryLinkPair::EndReceived(End& end, LinkEnd why)
{
    if (end.closed_)
        return;
    // Like a socket: an end that closes gives no more news, and the other
    // side hears that it closed.
    LinkReceiver* receiver = end.receiver_;
    end.Close();
    if (receiver)
        receiver->LinkEnded(why);
}

bool MemoryLinkPair::DeliverOne()
{
    if (queue_.empty())
        return false;
    End& end = Side(queue_.front().side);
    if (!end.closed_ && !end.receiver_)
        return false;
    const Item item = std::move(queue_.front());
    queue_.pop_front();
    if (end.closed_)
        return true;
    if (item.isEnd) {
        EndReceived(end, end.reader_.MidFrame() && item.why == LinkEnd::Closed ? LinkEnd::Cut : item.why);
        return true;
    }
    end.reader_.Feed(item.bytes, [&end](const QByteArray& payload) {
        if (end.closed_ || !end.receiver_)
            return false;
        end.receiver_->MessageReceived(payload);
        return !end.closed_;
    });
    if (end.reader_.State() != FrameReader::Status::Ok)
        EndReceived(end, LinkEnd::BadFrame);
    return true;
}

int MemoryLinkPair::DeliverAll(int limit)
{
    int count = 0;
    while (count < limit && DeliverOne())
        ++count;
    return count;
}
