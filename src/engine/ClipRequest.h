#pragma once

#include "engine/CutPoint.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace snipora {

enum class ClipMode {
    Frames,    // the whole frames from the first at or after the start, lasting the span
    InfoFrame, // the same frames behind a fresh information frame
    Exact,     // the frames that give exactly the range's samples, behind an information frame
};

// Where a clip goes: a file that is replaced only when the clip is complete, or an open
// descriptor (standard output) that gets the finished clip.
struct ClipOutput {
    std::string name; // the file, or how messages call the descriptor
    int descriptor = -1;

    static ClipOutput File(std::string path) { return {std::move(path), -1}; }
    static ClipOutput Descriptor(int fd, std::string shownAs) { return {std::move(shownAs), fd}; }
};

struct ClipRequest {
    std::string source;
    CutPoint start; // Frames and InfoFrame: milliseconds, a negative start the beginning
    std::optional<CutPoint> end; // none: to the end of the audio
    ClipMode mode = ClipMode::Frames;
    // A Frames clip whose frames' bitrates differ gets an information frame all the same, so
    // players tell its length.
    bool infoFrameWhenVbr = false;
    // A range without any audio frame fails (NoAudio) instead of giving a file of tags only.
    bool audioRequired = true;
    std::vector<std::uint8_t> leadingTag;               // written before the frames, as it is
    std::optional<std::array<std::uint8_t, 128>> id3v1; // written after them
    ClipOutput output;
};

} // namespace snipora
