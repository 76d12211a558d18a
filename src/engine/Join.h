#pragma once

#include "base/FileFailure.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace snipora {

// Files played one after the other as one stream, written as one file.
struct JoinRequest {
    std::vector<std::string> inputs;
    std::vector<std::uint8_t> leadingTag;               // written before the frames, as it is
    std::optional<std::array<std::uint8_t, 128>> id3v1; // written after them
    std::string output;                                 // replaced only when complete
};

struct JoinFigures;
// The leading tag again, once where each input went is known (its chapters); as long as the
// first. Called when the frames are written, before the file is complete.
using FinalTag = std::function<std::vector<std::uint8_t>(const JoinFigures&)>;

// Where one input went in the joined file.
struct JoinedInput {
    std::int64_t firstByte = 0; // of its first audio frame, from the start of the file
    std::int64_t bytes = 0;     // its audio frames
    std::int64_t frames = 0;
    std::int64_t startSample = 0; // where its own audio begins on the joined gapless timeline
    std::int64_t samples = 0;     // what it plays alone, honouring its delay and padding
    std::int32_t delay = 0;
    std::int32_t padding = 0;
};

struct JoinFigures {
    std::int64_t frames = 0;
    std::int64_t audioBytes = 0;
    std::int64_t infoBytes = 0;
    std::int32_t sampleRate = 0;
    std::int32_t samplesPerFrame = 0;
    std::int32_t delay = 0;     // the first input's
    std::int32_t padding = 0;   // the last input's
    std::int64_t samples = 0;   // what a decoder that honours delay and padding plays
    bool countsLeftOut = false; // too long for the information frame's 32-bit byte count
    std::vector<JoinedInput> inputs;
};

// Either the figures of the joined file or why nothing was written; failure.about then begins
// with the input it concerns, when it concerns one.
struct JoinResult {
    FileFailure failure;
    JoinFigures figures;

    explicit operator bool() const { return !failure; }
};

// The inputs' audio frames one after the other, their own information frames left out, behind
// one fresh information frame. Inputs that cannot play as one stream (another sample rate,
// channel mode, layer or version, or free format) are refused before the output is created.
// Expected failures come back in the result; nothing is thrown.
JoinResult JoinFiles(const JoinRequest& request, const FinalTag& finalTag = {});

} // namespace snipora
