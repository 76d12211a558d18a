#include "engine/FrameWalker.h"

#include <algorithm>

namespace snipora {

namespace {

bool HasMarkerAt(SourceFile& source, std::int64_t pos, bool (*isMarker)(const std::uint8_t*)) {
    const std::uint8_t* marker = source.Bytes(pos, 4);
    return marker != nullptr && isMarker(marker);
}

// Both markers within the frame's bytes at hand: reading them through the source could refill
// its buffer over those bytes. Only a frame too short to hold them is read past its end.
bool IsVbrInfoFrame(SourceFile& source, std::int64_t framePos, const FrameHeader& frame,
                    const std::uint8_t* bytes) {
    const std::int32_t xing = XingMarkerOffset(frame);
    if (bytes == nullptr || frame.length < std::max(xing, VbriMarkerOffset) + 4)
        return IsVbrInfoFrame(source, framePos, frame);
    return IsXingMarker(bytes + xing) || IsVbriMarker(bytes + VbriMarkerOffset);
}

} // namespace

bool IsVbrInfoFrame(SourceFile& source, std::int64_t framePos, const FrameHeader& frame) {
    return HasMarkerAt(source, framePos + XingMarkerOffset(frame), IsXingMarker) ||
           HasMarkerAt(source, framePos + VbriMarkerOffset, IsVbriMarker);
}

const FrameHeader* FrameWalker::Header(const std::uint8_t* head) {
    const std::uint32_t key =
        0x01000000u | (std::uint32_t{head[1]} << 16) | (std::uint32_t{head[2]} << 8) | head[3];
    if (key != lastKey) {
        const std::optional<FrameHeader> frame = ReadFrameHeader(head);
        if (!frame)
            return nullptr;
        lastKey = key;
        lastFrame = *frame;
    }
    return &lastFrame;
}

WalkStep FrameWalker::Step() {
    const std::int64_t start = position;
    const std::uint8_t* head = source.Bytes(start, 4);
    if (head == nullptr)
        return EndAudio(start);
    if (head[0] == 0xFF) {
        if (const FrameHeader* frame = Header(head)) {
            if (start + frame->length > audioEnd)
                return EndAudio(start);
            position = start + frame->length;
            if (IsVbrInfoFrame(source, start, *frame, source.Bytes(start, frame->length)))
                return {start};
            // Testing a short frame for the markers may have read past it and moved the buffer.
            const std::uint8_t* bytes = source.Bytes(start, frame->length);
            if (bytes == nullptr)
                return EndAudio(start);
            return {start, frame->length, *frame, bytes};
        }
    } else if (IsId3v2Header(head)) {
        const std::uint8_t* tagHeader = source.Bytes(start, Id3v2HeaderSize);
        if (tagHeader == nullptr)
            return EndAudio(start);
        position = start + Id3v2WholeSize(tagHeader);
        return {start};
    }
    position = start + 4;
    return {start};
}

} // namespace snipora
