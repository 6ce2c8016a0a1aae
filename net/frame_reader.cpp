#include "frame_reader.h"

#include <algorithm>
#include <cassert>

QByteArray FrameOf(const QByteArray& payload)
{
    assert(!payload.isEmpty() && payload.size() <= MaxFrameSize);
    const auto size = static_cast<std::uint32_t>(payload.size());
    QByteArray frame;
    frame.reserve(FrameHeaderSize + payload.size());
    frame.append(char(size >> 24)).append(char(size >> 16)).append(char(size >> 8)).append(char(size));
    frame.append(payload);
    return frame;
}

qsizetype FrameReader::Wanted() const
{
    if (status_ != Status::Ok)
        return 0;
    if (headerFilled_ < FrameHeaderSize)
        return FrameHeaderSize - headerFilled_;
    return length_ - payload_.size();
}

qsizetype FrameReader::Feed(QByteArrayView data, const FrameHandler& onFrame)
{
    qsizetype taken = 0;
    while (status_ == Status::Ok && taken < data.size()) {
        if (headerFilled_ < FrameHeaderSize) {
            while (headerFilled_ < FrameHeaderSize && taken < data.size())
                header_[headerFilled_++] = static_cast<unsigned char>(data[taken++]);
            if (headerFilled_ < FrameHeaderSize)
                break;
            const std::uint32_t length = std::uint32_t(header_[0]) << 24 | std::uint32_t(header_[1]) << 16 |
                                         std::uint32_t(header_[2]) << 8 | std::uint32_t(header_[3]);
            if (length == 0) {
                status_ = Status::Empty;
                break;
            }
            if (length > std::uint32_t(MaxFrameSize)) {
                status_ = Status::Oversized;
                break;
            }
            length_ = qsizetype(length);
            payload_.clear();
            payload_.reserve(length_);
        }
        const qsizetype n = std::min(length_ - payload_.size(), data.size() - taken);
        payload_.append(data.data() + taken, n);
        taken += n;
        if (payload_.size() < length_)
            break;
        const QByteArray payload = std::exchange(payload_, QByteArray());
        headerFilled_ = 0;
        length_ = 0;
        if (!onFrame(payload))
            break;
    }
    return taken;
}
