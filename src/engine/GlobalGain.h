#pragma once

#include "engine/MpegFrame.h"

#include <array>
#include <cstdint>

namespace snipora {

// A Layer III granule scales all its sound by 2^(global_gain / 4): one step is 1.5 dB, and a
// change of the field alone makes the frame louder or softer without decoding it.
constexpr double DecibelsPerGainStep = 1.5;
constexpr int LargestGlobalGain = 255;

// The global_gain fields of one frame, as bit offsets from the frame's first byte, in the order
// granule by granule, channel by channel within each.
struct GainFields {
    std::array<std::int32_t, 4> bits{};
    int count = 0;
    int channels = 0;

    int ChannelOf(int field) const { return field % channels; }
    int GranuleOf(int field) const { return field / channels; }
};

// frame is a Layer III frame header's description; crc whether the header says a CRC follows.
GainFields FindGainFields(const FrameInfo& frame, bool crc);

int ReadGlobalGain(const std::uint8_t* frame, std::int32_t bit);
// The bits of scale factors and coded values of the granule whose global_gain is at gainBit.
int ReadPart23Length(const std::uint8_t* frame, std::int32_t gainBit);
void WriteGlobalGain(std::uint8_t* frame, std::int32_t bit, int value);

// The frame's CRC over its header and side information, as MPEG audio computes it.
std::uint16_t FrameCrc(const FrameInfo& frame, const std::uint8_t* bytes);
// Sets the stored CRC after the side information changed from before to bytes: the stored value
// moves by exactly what the change moves the computed one, so a frame whose CRC was wrong stays
// as wrong and an undone change gives back the very bytes.
void MoveFrameCrc(const FrameInfo& frame, const std::uint8_t* before, std::uint8_t* bytes);

} // namespace snipora
