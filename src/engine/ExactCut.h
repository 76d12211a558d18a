#pragma once

#include "engine/CheckedFrames.h"
#include "engine/CutPoint.h"
#include "engine/GaplessInfo.h"
#include "engine/SourceFile.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace snipora {

// The whole frames that give a decoder the samples startSample to endSample of the source's
// gapless timeline (its encoder delay dropped, as decoders that honour it drop it), and the
// delay a clip made of them declares so that the same decoders play exactly those samples.
struct ExactPlan {
    std::int64_t firstOffset = 0; // byte offset of the first frame to copy
    std::int64_t firstFrame = 0;  // its number among the source's audio frames
    std::int64_t frameCount = 0;  // frames to copy; fewer are there when the audio ends early
    std::int64_t startSample = 0;
    std::int64_t endSample = 0;
    std::int32_t delay = 0; // samples of the clip's frames before startSample, less DecoderDelay
    std::int32_t sampleRate = 0;
    std::int32_t samplesPerFrame = 0;
    // Where the source's timeline starts in its decoded frames.
    std::int64_t sourceOffset = 0;
    // Made frames go before the first copied frame when the frames that held the bit
    // reservoir it draws on would put the delay past 12 bits or lie beyond the lead libmpg123
    // decodes, or when a source that declares no delay is cut from its first samples (decoders
    // drop DecoderDelay samples of a clip's first frame): silent frames, the last of them a
    // ReservoirFrame with those bytes.
    std::int64_t madeFrames = 0;
    // False when the clip is not known to keep libmpg123's rounding in step with the source's
    // (no count of made frames does, or the frames hold one granule and the clip does not
    // decode the source's frames from its first): a few samples may then differ by one step.
    bool inStep = true;
    // ffmpeg 5.1 drops a clip's delay frame by frame but forgets what is left of it at the frame
    // where the padding begins; when the range lies inside one frame after the clip's first, it
    // plays this many samples before startSample as well. Zero when it plays the range exactly.
    std::int32_t ffmpegLeadIn = 0;
    std::vector<std::uint8_t> reservoir;
};

// Throws CutRefused when the range is empty, the stream is not Layer III, its frames stand in
// the way (CheckedFrames) or the delay would not fit the information frame. The frames the walk
// passes are told to numbering, the first numbered as it says.
ExactPlan PlanExactCut(SourceFile& source, std::int64_t firstFrame, std::int64_t audioEnd,
                       const GaplessInfo& gap, CutPoint start, std::optional<CutPoint> end,
                       FrameNumbering numbering = {});

} // namespace snipora
