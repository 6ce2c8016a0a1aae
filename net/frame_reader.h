// Frames on a byte stream: a 4-byte big-endian length, then that many bytes
// of one message. The reader holds at most one frame, never more than the
// frame limit, and rejects a length beyond it before reading anything more.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <functional>

// The largest message, the commitment, takes 12,805 bytes (12,809 with its length).
inline constexpr qsizetype MaxFrameSize = 16384;
inline constexpr qsizetype FrameHeaderSize = 4;

// The payload with its length in front; the payload is 1 … MaxFrameSize bytes.
QByteArray FrameOf(const QByteArray& payload);

class FrameReader {
public:
    enum class Status : std::uint8_t { Ok, Oversized, Empty };

    // Called with each whole frame's payload; returning false stops the reading,
    // leaving whatever follows unread.
    using FrameHandler = std::function<bool(const QByteArray& payload)>;

    // Reads up to the first error or the first refusal of the handler and
    // returns how many bytes of `data` it took. After an error nothing more is
    // read, ever.
    qsizetype Feed(QByteArrayView data, const FrameHandler& onFrame);

    Status State() const { return status_; }
    // How many more bytes the frame under way needs: a caller can read no more
    // than that from its stream, and so leave the next frame where it lies.
    qsizetype Wanted() const;
    // Some bytes of an unfinished frame are held.
    bool MidFrame() const { return headerFilled_ > 0; }

private:
    Status status_ = Status::Ok;
    unsigned char header_[FrameHeaderSize] = {};
    qsizetype headerFilled_ = 0;
    qsizetype length_ = 0; // once the header is whole
    QByteArray payload_;
};
