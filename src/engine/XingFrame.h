#pragma once

#include "engine/MpegFrame.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace snipora {

// Samples a Layer III decoder puts out before the first sample of the signal; decoders add it
// to the encoder delay an information frame declares.
constexpr std::int32_t DecoderDelay = 529;
// The extension's delay and padding are 12-bit numbers.
constexpr std::int32_t MaxDeclaredSamples = 4095;

// The LAME-style extension behind the Xing fields: how the audio was encoded, the samples a
// decoder is to drop at either end, and the lengths and CRCs of the stream.
struct LameExtension {
    std::array<std::uint8_t, 9> encoder{};
    std::uint8_t revisionAndMethod = 0;
    std::uint8_t lowpass = 0;
    std::uint32_t peak = 0;
    std::uint16_t radioGain = 0;
    std::uint16_t audiophileGain = 0;
    std::uint8_t flagsAndAth = 0;
    std::uint8_t bitrate = 0;
    std::int32_t delay = 0;
    std::int32_t padding = 0;
    std::uint8_t misc = 0;
    std::uint8_t mp3Gain = 0;
    std::uint16_t presetAndSurround = 0;
    std::uint32_t musicLength = 0; // bytes from the information frame to the end of the audio
    std::uint16_t musicCrc = 0;    // of the audio frames after the information frame
};

// The contents of a "Xing" or "Info" frame.
struct XingTag {
    bool constantBitrate = false;        // "Info": every audio frame has the same bitrate
    std::optional<std::uint32_t> frames; // audio frames after the information frame
    std::optional<std::uint32_t> bytes;  // the information frame and the audio frames
    std::optional<std::array<std::uint8_t, 100>> toc; // byte position of each percent of time
    std::optional<std::uint32_t> quality;
    std::optional<LameExtension> lame;
};

// The tag of an information frame whose frame.length bytes are at bytes, or none when the
// frame carries no "Xing" or "Info" marker.
std::optional<XingTag> ReadXingTag(const FrameHeader& frame, const std::uint8_t* bytes);

// An information frame for a stream whose first audio frame has the given header: the same
// version, sample rate, channel mode and flags, without CRC or padding, at the lowest bitrate
// from that frame's up that holds the whole tag. Every field of tag is written, and the
// extension's CRC over the frame up to it.
std::vector<std::uint8_t> BuildXingFrame(const std::uint8_t header[4], const XingTag& tag);

} // namespace snipora
