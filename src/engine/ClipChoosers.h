#pragma once

#include "engine/CheckedFrames.h"
#include "engine/ClipRequest.h"
#include "engine/FrameChooser.h"
#include "engine/StreamLayout.h"

#include <memory>

namespace snipora {

// The chooser of a single clip under the request's rule: the frame rule in milliseconds for
// Frames and InfoFrame (skip frames while the start lies beyond the time they add up to, then
// the fewest whole frames that last the span), the exact planner for Exact. Throws CutRefused
// when the range or the stream refuse the cut, before a frame is chosen.
std::unique_ptr<FrameChooser> ChooseClipFrames(SourceFile& source, const StreamLayout& layout,
                                               const ClipRequest& request);

// A frame of the source to begin an exact chooser's walk at: its byte offset, its number among
// the audio frames, and the frames' length in samples.
struct ExactWalkStart {
    std::int64_t offset = 0;
    std::int64_t frame = 0;
    std::int32_t samplesPerFrame = 0;
};

// The exact chooser of the samples startSample to endSample of the source's gapless timeline,
// its walk beginning at `from` instead of the first frame, so that choosing many ranges does not
// walk the source again for each. `from` must lie far enough before the range for the bit
// reservoir and the lead the clip may copy, and its number be a multiple of 8 so libmpg123's
// rounding, which depends on the count of frames before, is judged as from the first frame. The
// frames its walk passes are told to passed, by their number among the source's audio frames.
std::unique_ptr<FrameChooser> ChooseExactFrom(SourceFile& source, const StreamLayout& layout,
                                              ExactWalkStart from, std::int64_t startSample,
                                              std::int64_t endSample,
                                              const FramePassed& passed = {});

} // namespace snipora
