// The abstract link a network match runs over: whole messages out, whole
// messages and the link's end in. TCP provides one in the program, an
// in-memory pair in tests; the match cannot tell them apart.
#pragma once

#include <QByteArray>

#include <cstdint>

enum class LinkEnd : std::uint8_t {
    Closed,   // the peer closed the stream, or the system ended it
    Silent,   // nothing arrived for longer than the keepalive allows
    BadFrame, // a frame longer than the limit, or empty
    Cut,      // the stream ended in the middle of a frame, as a broken connection leaves it
};

class LinkReceiver {
public:
    virtual ~LinkReceiver() = default;
    virtual void MessageReceived(const QByteArray& payload) = 0;
    // The last call a receiver gets.
    virtual void LinkEnded(LinkEnd why) = 0;
};

class MatchLink {
public:
    virtual ~MatchLink() = default;
    // Messages that arrived before a receiver was set wait for it. The
    // receiver must outlive the link or be replaced first.
    virtual void SetReceiver(LinkReceiver* receiver) = 0;
    virtual void Send(const QByteArray& payload) = 0;
    // What was sent still goes out; the receiver hears nothing more.
    virtual void Close() = 0;
    // Whether a connection that breaks is to be waited for and restored: not
    // between a decided match and another, where nothing is owed either way
    // and a side that does not want another match may just close. A link
    // that never restores has nothing to change.
    virtual void SetRestorable(bool /*restorable*/) {}
};
