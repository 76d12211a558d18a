#include "engine/AverageBitrate.h"

#include "engine/FrameWalker.h"
#include "engine/MpegFrame.h"
#include "engine/XingFrame.h"

#include <cmath>
#include <optional>

namespace snipora {
namespace {

// kbit/s, as bits per millisecond.
std::int32_t Kbps(double bytes, double ms) {
    return ms > 0 ? static_cast<std::int32_t>(std::lround(bytes * 8.0 / ms)) : 0;
}

// The answer of the information frame at firstFrame; none when it has no counts to give.
std::optional<std::int32_t> FromInfoFrame(SourceFile& source, std::int64_t firstFrame) {
    const std::uint8_t* head = source.Bytes(firstFrame, 4);
    const std::optional<FrameInfo> frame = head ? ReadFrameHeader(head) : std::nullopt;
    if (!frame || !IsVbrInfoFrame(source, firstFrame, *frame))
        return std::nullopt;
    const std::uint8_t* bytes = source.Bytes(firstFrame, frame->length);
    const std::optional<XingTag> tag = bytes ? ReadXingTag(*frame, bytes) : std::nullopt;
    if (!tag)
        return std::nullopt;
    if (tag->constantBitrate)
        return 0;
    if (!tag->frames || !tag->bytes || *tag->frames == 0 ||
        *tag->bytes <= static_cast<std::uint32_t>(frame->length))
        return std::nullopt;
    const double ms = *tag->frames * frame->duration;
    return Kbps(static_cast<double>(*tag->bytes - frame->length), ms);
}

std::int32_t FromWalk(SourceFile& source, std::int64_t firstFrame, std::int64_t audioEnd) {
    FrameWalker walk(source, firstFrame, audioEnd);
    std::int32_t firstBitrate = 0;
    bool differ = false;
    double bytes = 0;
    double ms = 0;
    while (!walk.AtEnd()) {
        const StreamUnit unit = walk.StepFrame();
        if (unit.length == 0)
            continue;
        const std::int32_t bitrate = unit.frame.bitrate;
        if (firstBitrate == 0)
            firstBitrate = bitrate;
        differ = differ || bitrate != firstBitrate;
        bytes += unit.length;
        ms += unit.frame.duration;
    }
    return differ ? Kbps(bytes, ms) : 0;
}

} // namespace

std::int32_t VariableBitrateAverage(SourceFile& source, std::int64_t firstFrame,
                                    std::int64_t audioEnd) {
    if (const std::optional<std::int32_t> told = FromInfoFrame(source, firstFrame))
        return *told;
    return FromWalk(source, firstFrame, audioEnd);
}

} // namespace snipora
