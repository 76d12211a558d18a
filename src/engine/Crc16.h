#pragma once

#include <cstddef>
#include <cstdint>

namespace snipora {

// The CRC-16 that MP3 information frames carry (polynomial 0x8005, reflected, start 0).
std::uint16_t Crc16(std::uint16_t crc, const std::uint8_t* data, std::size_t n);

} // namespace snipora
