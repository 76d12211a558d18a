#pragma once

#include "base/FileFailure.h"

#include <cstdint>

namespace snipora {

// What a written clip holds.
struct ClipFigures {
    std::int64_t audioBytes = 0; // the copied audio frames
    std::int64_t infoBytes = 0;  // the information frame and the silent frames made for the clip
    std::int64_t frames = 0;     // audio frames, made ones included
    std::int64_t copiedFrames = 0;
    std::int32_t samplesPerFrame = 0;
    double ms = 0.0; // the copied frames' durations, summed frame by frame
    std::int32_t sampleRate = 0;
    std::int32_t delay = 0; // what the information frame declares
    std::int32_t padding = 0;
    std::int64_t samples = 0;      // what a decoder that honours delay and padding plays
    std::int64_t startSample = 0;  // Exact: where those samples begin in the source
    std::int64_t madeFrames = 0;   // Exact: silent frames before the copied ones
    bool inStep = true;            // Exact: see ExactPlan::inStep
    std::int32_t ffmpegLeadIn = 0; // Exact: see ExactPlan::ffmpegLeadIn
    bool infoFrame = false;
    bool countsLeftOut = false; // the clip is too long for the information frame's byte count
};

// Either the figures of the clip written or why nothing was written.
struct ClipResult {
    FileFailure failure;
    ClipFigures figures;

    explicit operator bool() const { return !failure; }
};

} // namespace snipora
