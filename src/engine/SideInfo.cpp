/*
 * Reads the Layer III header and side-information fields that describe a frame's reservoir use.
 */
#include "engine/SideInfo.h"

#include <algorithm>

namespace snipora {

bool HasCrc(const std::uint8_t header[4]) {
    // A clear protection bit means a 16-bit CRC follows the header.
    return (header[1] & 1) == 0;
}

std::int32_t SideInfoSize(const FrameHeader& frame) {
    if (frame.version == MpegVersion::Mpeg1)
        return frame.mono ? 17 : 32;
    return frame.mono ? 9 : 17;
}

ReservoirUse ReadReservoirUse(const FrameHeader& frame, const std::uint8_t* bytes) {
    const std::int32_t sideInfo = 4 + (HasCrc(bytes) ? 2 : 0);
    const std::int32_t mainData = sideInfo + SideInfoSize(frame);
    // A frame too short for its side information reports no reservoir use.
    if (frame.length < mainData)
        return {};
    const std::uint8_t* side = bytes + sideInfo;
    // main_data_begin is 9 bits in MPEG-1 and 8 bits otherwise.
    const std::int32_t begin =
        frame.version == MpegVersion::Mpeg1 ? (side[0] << 1) | (side[1] >> 7) : side[0];
    return {begin, std::max(frame.length - mainData, 0)};
}

} // namespace snipora
