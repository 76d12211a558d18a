#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace snipora {

// Read and write buffers of this size pass from an owner done with theirs to the next one, so
// that a run opening many files (a split's pieces, --info's three looks at its file) touches
// fresh memory only once: on a virtual machine every fresh page costs a page fault of tens of
// microseconds.
constexpr std::size_t SpareBufferSize = 256 * 1024;

// SpareBufferSize bytes, given back earlier or new.
std::unique_ptr<std::uint8_t[]> TakeSpareBuffer();
// A buffer of SpareBufferSize bytes for the next taker, or freed when enough are waiting.
void GiveBackSpareBuffer(std::unique_ptr<std::uint8_t[]> buffer);

} // namespace snipora
