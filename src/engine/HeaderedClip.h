#pragma once

#include "base/FileFailure.h"
#include "engine/CutRefused.h"
#include "engine/ExactCut.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace snipora {

// A clip that begins with a fresh information frame. Frame cuts take the frames the window's
// writer takes for the same milliseconds; exact cuts take the frames of an ExactPlan and
// declare the delay and padding that make decoders play exactly the asked samples.
struct HeaderedClipRequest {
    std::string source;
    std::string output;
    bool exact = false;
    CutPoint start;              // frame cuts: milliseconds
    std::optional<CutPoint> end; // frame cuts: always given
    std::optional<std::array<std::uint8_t, 128>> id3v1;
};

struct HeaderedClipResult {
    FileFailure failure;         // why nothing was written, when it was not
    std::int64_t audioBytes = 0; // the information frame and the audio frames
    std::int64_t frames = 0;     // audio frames copied
    std::int32_t sampleRate = 0;
    std::int32_t delay = 0;
    std::int32_t padding = 0;
    std::int64_t samples = 0;      // what a decoder that honours delay and padding plays
    std::int64_t startSample = 0;  // exact cuts: where those samples begin in the source
    std::int64_t madeFrames = 0;   // exact cuts: silent frames before the copied ones
    bool inStep = true;            // exact cuts: see ExactPlan::inStep
    std::int32_t ffmpegLeadIn = 0; // exact cuts: see ExactPlan::ffmpegLeadIn
};

// Throws CutRefused before anything is written, std::system_error when a file cannot be read
// or written; the output keeps its old contents then and whenever result.failure is set.
HeaderedClipResult WriteHeaderedClip(const HeaderedClipRequest& request);

} // namespace snipora
