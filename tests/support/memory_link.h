// Two MatchLink ends joined in memory, for headless matches: what one end
// sends, framed as on TCP, waits in one queue until the test delivers it, so
// nothing re-enters a session and every run is the same. Raw bytes and link
// ends can be slipped in as if they came from the peer.
#pragma once

#include <QByteArray>

#include <deque>

#include "frame_reader.h"
#include "match_link.h"

class MemoryLinkPair {
public:
    class End final : public MatchLink {
    public:
        void SetReceiver(LinkReceiver* receiver) override { receiver_ = receiver; }
        void Send(const QByteArray& payload) override;
        void Close() override;
        bool Closed() const { return closed_; }

    private:
        friend class MemoryLinkPair;
        End(MemoryLinkPair& pair, int side) : pair_(pair), side_(side) {}

        MemoryLinkPair& pair_;
        const int side_;
        LinkReceiver* receiver_ = nullptr;
        FrameReader reader_;
        bool closed_ = false;
    };

    MemoryLinkPair() = default;
    MemoryLinkPair(const MemoryLinkPair&) = delete;
    MemoryLinkPair& operator=(const MemoryLinkPair&) = delete;

    End& First() { return first_; }
    End& Second() { return second_; }

    // Bytes or an end that `to` receives after everything queued before.
    void InjectBytes(End& to, const QByteArray& bytes);
    void InjectEnd(End& to, LinkEnd why);

    // Hands the oldest waiting item to its end; false when nothing could be
    // delivered (the queue is empty, or its head waits for a receiver).
    bool DeliverOne();
    // Delivers until the queue is empty or `limit` items went; returns the count.
    int DeliverAll(int limit = 100000);
    bool Idle() const { return queue_.empty(); }

private:
    struct Item {
        int side; // who receives it
        QByteArray bytes;
        bool isEnd = false;
        LinkEnd why = LinkEnd::Closed;
    };

    End& Side(int side) { return side == 0 ? first_ : second_; }
    void EndReceived(End& end, LinkEnd why);

    End first_{*this, 0};
    End second_{*this, 1};
    std::deque<Item> queue_;
};
