#pragma once

#include "engine/CutRefused.h"
#include "engine/FrameWalker.h"
#include "engine/MpegFrame.h"
#include "engine/SourceFile.h"

#include <cstdint>
#include <optional>
#include <string>

namespace snipora {

struct CheckedFrame {
    std::int64_t offset = 0;
    FrameInfo info;
    const std::uint8_t* bytes = nullptr; // valid until the source is read again
};

// The audio frames of a stream, for cuts that promise the source's samples: bytes that are no
// frame, a free-format frame, an information frame after the first frame (which decoders play
// as a silent frame) or a change of sample rate or layer would put the clip's timeline out of
// step with the source's, so they refuse the cut instead of being stepped over. ID3v2 tags
// between frames are stepped over, as decoders do.
class CheckedFrames {
public:
    CheckedFrames(SourceFile& source, std::int64_t from, std::int64_t audioEnd)
        : source(source), walk(source, from, audioEnd), streamStart(from) {}

    // Empty at the end of the audio.
    std::optional<CheckedFrame> Next();

private:
    void CheckStrayUnit(const StreamUnit& unit);
    void CheckFormat(const CheckedFrame& frame);

    SourceFile& source;
    FrameWalker walk;
    std::int64_t streamStart;
    std::optional<FrameInfo> format;
};

} // namespace snipora
