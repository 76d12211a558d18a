/*
 * Reads the stream's first frame and reports which information frame it carries, if any, and
 * whether that frame has a seek table. A failed read or an invalid header gives an empty
 * GaplessInfo.
 */
#include "engine/GaplessInfo.h"

#include "engine/MpegFrame.h"

namespace snipora {

namespace {

// "VBRI", version, delay, quality, bytes, frames, then the number of seek-table entries.
constexpr std::int32_t VbriEntriesOffset = 18;

} // namespace

GaplessInfo ReadGaplessInfo(SourceFile& source, std::int64_t firstFrame) {
    GaplessInfo info;
    const std::uint8_t* head = source.Bytes(firstFrame, 4);
    if (head == nullptr)
        return info;
    const auto frame = ReadFrameHeader(head);
    if (!frame)
        return info;
    const std::uint8_t* bytes = source.Bytes(firstFrame, static_cast<std::size_t>(frame->length));
    if (bytes == nullptr)
        return info;
    // A Xing-type tag is tried first, and its constant-bitrate flag picks the name "Info". VBRI is
    // tried only when the frame is long enough to reach its two-byte entry count.
    if ((info.xing = ReadXingTag(*frame, bytes))) {
        info.infoFrame = info.xing->constantBitrate ? "Info" : "Xing";
        info.seekTable = info.xing->toc.has_value();
    } else if (frame->length >= VbriMarkerOffset + VbriEntriesOffset + 2 &&
               IsVbriMarker(bytes + VbriMarkerOffset)) {
        info.infoFrame = "VBRI";
        const std::uint8_t* entries = bytes + VbriMarkerOffset + VbriEntriesOffset;
        // The entry count is nonzero exactly when either of its bytes is.
        info.seekTable = (entries[0] | entries[1]) != 0;
    }
    return info;
}

} // namespace snipora
