#pragma once

#include "engine/MpegFrame.h"
#include "engine/SourceFile.h"

#include <cstdint>

namespace snipora {

// What one step of the walk went over: an audio frame, or something that is never copied (an
// information frame, a tag, bytes that are no frame).
struct WalkStep {
    std::int64_t start = 0;
    std::int32_t length = 0;             // bytes of an audio frame; 0 for everything else
    FrameHeader frame{};                 // of an audio frame
    const std::uint8_t* bytes = nullptr; // the audio frame, valid until the source is read again

    bool IsAudio() const { return length > 0; }
};

bool IsVbrInfoFrame(SourceFile& source, std::int64_t framePos, const FrameHeader& frame);

// Walks a stream unit by unit: an audio frame, a VBR information frame or an ID3v2 tag as a
// whole, anything else in 4-byte strides. The audio ends at audioEnd, and with it any frame that
// would run past it (a truncated file, or a frame overlapping the trailing tags).
class FrameWalker {
public:
    FrameWalker(SourceFile& source, std::int64_t firstFrame, std::int64_t audioEnd)
        : source(source), position(firstFrame), audioEnd(audioEnd), limit(audioEnd - 4) {}

    bool AtEnd() const { return position >= limit; }
    WalkStep Step();

private:
    WalkStep EndAudio(std::int64_t start) {
        position = audioEnd;
        return {start};
    }
    const FrameHeader* Header(const std::uint8_t* head);

    SourceFile& source;
    std::int64_t position;
    std::int64_t audioEnd;
    std::int64_t limit;
    // The frames of a stream mostly repeat one header but for the padding bit, so the last one
    // read is kept rather than worked out again for each frame.
    std::uint32_t lastKey = 0;
    FrameHeader lastFrame;
};

} // namespace snipora
