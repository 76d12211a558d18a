#pragma once

#include "base/FileFailure.h"
#include "engine/Join.h"
#include "engine/MpegFrame.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace snipora {

// What the frames of files played as one stream must share: a decoder sets itself up for a
// version, layer, sample rate and channel count once, at the stream's start.
struct StreamFormat {
    std::array<std::uint8_t, 4> header{}; // of the first input's first frame
    std::string input;                    // that input, for messages
    MpegVersion version = MpegVersion::Mpeg1;
    std::int32_t layer = 0;
    std::int32_t sampleRate = 0;
    std::int32_t samplesPerFrame = 0;
    std::uint8_t channels = 0; // mono, dual channel, or stereo with or without joint coding

    static StreamFormat Of(const FrameHeader& frame, const std::uint8_t header[4]);
    // Empty when the frame fits the stream; otherwise how it differs ("is at 32000 Hz where
    // a.mp3 is at 44100 Hz").
    std::string Differs(const FrameHeader& frame, const std::uint8_t header[4]) const;
};

// The format of the first input, when every input begins with frames of it; otherwise none,
// and failure names the first input that differs or cannot be read (NotMp3, SourceNotOpened,
// SameFile, StreamRefused). Nothing is written.
std::optional<StreamFormat> CheckJoinable(const JoinRequest& request, FileFailure& failure);

} // namespace snipora
