/*
 * Builds the reservoir frame: it raises the header's bitrate index until there is room after the
 * side information, then places the reservoir at the end of zeroed bytes.
 */
#include "engine/ReservoirFrame.h"

#include "engine/MpegFrame.h"
#include "engine/SideInfo.h"

#include <algorithm>
#include <stdexcept>

namespace snipora {

std::vector<std::uint8_t> BuildReservoirFrame(const std::uint8_t header[4],
                                              std::span<const std::uint8_t> reservoir) {
    // Setting the protection bit drops the CRC, and clearing the padding bit gives the plain
    // length for that bitrate.
    std::uint8_t head[4] = {header[0], static_cast<std::uint8_t>(header[1] | 1),
                            static_cast<std::uint8_t>(header[2] & ~2), header[3]};
    std::optional<FrameHeader> frame = ReadFrameHeader(head);
    auto room = [&] { return frame->length - 4 - SideInfoSize(*frame); };
    while (frame && room() < static_cast<std::int32_t>(reservoir.size())) {
        // Index 14 is the highest valid bitrate, so there is nothing left to try.
        if ((head[2] >> 4) >= 14)
            throw std::invalid_argument("no bitrate gives a frame that holds the reservoir");
        // The bitrate index is the high nibble of the third byte.
        head[2] = static_cast<std::uint8_t>(head[2] + 0x10);
        frame = ReadFrameHeader(head);
    }
    if (!frame)
        throw std::invalid_argument("not a frame header");
    // Zeros fill the side information and the gap before the reservoir.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(frame->length), 0);
    std::copy_n(head, 4, bytes.begin());
    std::copy(reservoir.begin(), reservoir.end(),
              bytes.end() - static_cast<std::ptrdiff_t>(reservoir.size()));
    return bytes;
}

} // namespace snipora
