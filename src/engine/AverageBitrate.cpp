/*
 * Works out the average bitrate in whole kbit/s either from the frame and byte counts of an
 * information frame or from a walk's FrameIndex, giving 0 for a constant bitrate.
 */
#include "engine/AverageBitrate.h"

#include "engine/FrameWalker.h"
#include "engine/MpegFrame.h"
#include "engine/XingFrame.h"

#include <cmath>

namespace snipora {

// Bits per millisecond.
std::int32_t Kbps(double bytes, double ms) {
    // Bytes times 8 over milliseconds is bits per millisecond, which equals kbit/s: 4,000,000
    // bytes over 200,000 ms gives 160. A time of zero or less gives 0.
    return ms > 0 ? static_cast<std::int32_t>(std::lround(bytes * 8.0 / ms)) : 0;
}

std::optional<std::int32_t> InfoFrameAverage(SourceFile& source, const StreamLayout& layout) {
    const std::int64_t firstFrame = layout.FirstFrame();
    const std::optional<FrameHeader>& frame = layout.format;
    if (!frame || !IsVbrInfoFrame(source, firstFrame, *frame))
        return std::nullopt;
    const std::uint8_t* bytes = source.Bytes(firstFrame, frame->length);
    const std::optional<XingTag> tag = bytes ? ReadXingTag(*frame, bytes) : std::nullopt;
    if (!tag)
        return std::nullopt;
    if (tag->constantBitrate)
        return 0;
    // The byte count is taken to include the information frame, whose length is subtracted below,
    // so it must exceed that length.
    if (!tag->frames || !tag->bytes || *tag->frames == 0 ||
        *tag->bytes <= static_cast<std::uint32_t>(frame->length))
        return std::nullopt;
    const double ms = *tag->frames * frame->duration;
    return Kbps(static_cast<double>(*tag->bytes - frame->length), ms);
}

std::int32_t WalkedAverage(const FrameIndex& frames) {
    return frames.SameBitrate() ? 0
                                : Kbps(static_cast<double>(frames.AudioBytes()), frames.TotalMs());
}

} // namespace snipora
