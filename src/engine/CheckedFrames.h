#pragma once

#include "engine/CutRefused.h"
#include "engine/FrameWalker.h"
#include "engine/MpegFrame.h"
#include "engine/SourceFile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace snipora {

struct CheckedFrame {
    std::int64_t offset = 0;
    FrameHeader info;
    const std::uint8_t* bytes = nullptr; // valid until the source is read again
};

// Told of each frame a walk passes, by its number among the source's audio frames, so that
// walks which cover a stretch anyway can note where frames lie for later ones.
using FramePassed = std::function<void(std::int64_t number, std::int64_t offset)>;
struct FrameNumbering {
    std::int64_t first = 0; // the number of the walk's first frame
    FramePassed passed;
};

// The audio frames of a stream, for cuts that promise the source's samples: bytes that are no
// frame, a free-format frame, an information frame after the first frame (which decoders play
// as a silent frame) or a change of sample rate or layer would put the clip's timeline out of
// step with the source's, so they refuse the cut instead of being stepped over. ID3v2 tags
// between frames are stepped over, as decoders do.
class CheckedFrames {
public:
    CheckedFrames(SourceFile& source, std::int64_t from, std::int64_t audioEnd,
                  FrameNumbering numbering = {})
        : source(source), walk(source, from, audioEnd), streamStart(from),
          numbering(std::move(numbering)) {}

    // Empty at the end of the audio.
    std::optional<CheckedFrame> Next();

private:
    void CheckStrayUnit(const WalkStep& unit);
    void CheckFormat(const CheckedFrame& frame);

    SourceFile& source;
    FrameWalker walk;
    std::int64_t streamStart;
    FrameNumbering numbering;
    std::optional<FrameHeader> format;
};

} // namespace snipora
