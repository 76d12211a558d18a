#pragma once

#include "engine/GaplessInfo.h"
#include "engine/MpegFrame.h"
#include "engine/SeekMarks.h"

#include <array>
#include <cstdint>
#include <vector>

namespace snipora {

// What the writer of one clip has written so far, frame by frame, and what the clip's
// information frame will declare.
struct ClipTally {
    GaplessInfo source;
    std::int64_t audioBytes = 0; // of the copied frames
    std::int64_t copiedFrames = 0;
    std::int64_t madeFrames = 0; // silent frames before the copied ones
    double ms = 0.0;             // the copied frames' durations, summed frame by frame
    std::array<std::uint8_t, 4> firstHeader{}; // of the first copied frame
    std::int32_t sampleRate = 0;
    std::int32_t samplesPerFrame = 0;
    bool sameBitrate = true;
    bool infoFrame = false; // the clip begins with a fresh information frame
    SeekMarks marks;        // from the first made or copied frame, kept only with one
    std::int32_t delay = 0;
    std::int32_t padding = 0;
    std::int64_t samples = 0;
    std::int64_t startSample = 0;
    bool inStep = true;
    std::int32_t ffmpegLeadIn = 0;

    std::int64_t Frames() const { return madeFrames + copiedFrames; }

    void Made(std::size_t length);
    void Copied(const std::uint8_t* bytes, const FrameHeader& frame);

private:
    std::int32_t firstBitrate = 0;
    std::int64_t written = 0;
};

// What the information frame of a clip of whole frames declares: the source's delay when the
// clip begins with the source's first frame and its padding when it ends with its last;
// otherwise only the decoder's own delay, so decoders play every sample the frames hold.
void DeclareFrameClipGap(ClipTally& clip, bool fromFirstFrame, bool toLastFrame);

} // namespace snipora
