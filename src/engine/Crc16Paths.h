#pragma once

// The three ways Crc16 can compute its result, for the tests and benchmarks that compare them;
// everyone else calls Crc16, which picks one once per run.

#include <cstddef>
#include <cstdint>

namespace snipora {

std::uint16_t Crc16Table(std::uint16_t crc, const std::uint8_t* data, std::size_t n);

// Whether this CPU can run Crc16Carryless; calling it where it cannot is an illegal instruction.
bool HasCrc16Carryless();

// Elsewhere than on x86-64 HasCrc16Carryless() is false and this is the table.
std::uint16_t Crc16Carryless(std::uint16_t crc, const std::uint8_t* data, std::size_t n);

// The same on 512-bit registers; it hands inputs too short for its step to Crc16Carryless.
bool HasCrc16Carryless512();
std::uint16_t Crc16Carryless512(std::uint16_t crc, const std::uint8_t* data, std::size_t n);

} // namespace snipora
