#pragma once

#include "engine/MpegFrame.h"

#include <cstdint>

namespace snipora {

// A Layer III frame's audio data may begin in the frames before it (the bit reservoir): its side
// information says how many bytes back, and what follows the side information is the frame's
// own share of audio data.
struct ReservoirUse {
    std::int32_t mainDataBegin = 0; // bytes taken from the frames before
    std::int32_t mainDataSize = 0;  // bytes this frame adds after its side information
};

bool HasCrc(const std::uint8_t header[4]);
std::int32_t SideInfoSize(const FrameHeader& frame);
// frame points to the frame's first byte and holds frame.length bytes.
ReservoirUse ReadReservoirUse(const FrameHeader& frame, const std::uint8_t* bytes);

} // namespace snipora
