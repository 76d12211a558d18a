#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace snipora {

// A silent frame whose audio data ends with the given bytes: the bit reservoir that the frames
// after it draw on, in one frame instead of the several that first held it. Its side
// information reads no bits, so decoders play it as silence and keep its data for the next
// frame. It has the header of the frame that follows it, without CRC or padding, at the lowest
// bitrate from that frame's up that holds the bytes.
std::vector<std::uint8_t> BuildReservoirFrame(const std::uint8_t header[4],
                                              std::span<const std::uint8_t> reservoir);

} // namespace snipora
