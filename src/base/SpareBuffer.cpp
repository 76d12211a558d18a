#include "base/SpareBuffer.h"

#include <array>
#include <atomic>

namespace snipora {

namespace {

// A source file and an output stream may both be waiting for their next owner.
std::array<std::atomic<std::uint8_t*>, 2> spares{};

} // namespace

std::unique_ptr<std::uint8_t[]> TakeSpareBuffer() {
    for (std::atomic<std::uint8_t*>& spare : spares)
        if (std::uint8_t* buffer = spare.exchange(nullptr))
            return std::unique_ptr<std::uint8_t[]>(buffer);
    return std::make_unique_for_overwrite<std::uint8_t[]>(SpareBufferSize);
}

void GiveBackSpareBuffer(std::unique_ptr<std::uint8_t[]> buffer) {
    if (!buffer)
        return;
    for (std::atomic<std::uint8_t*>& spare : spares) {
        std::uint8_t* empty = nullptr;
        if (spare.compare_exchange_strong(empty, buffer.get())) {
            buffer.release();
            return;
        }
    }
}

} // namespace snipora
