/*
 * Checks each CRC-16 implementation path against a reference register that works one bit at a
 * time. Each path is a Path entry holding a function pointer for the CRC and a predicate that
 * tells whether the running CPU can use it. The parameterized suite runs both tests once per entry
 * and skips entries whose predicate is false. One test compares results over many lengths, three
 * start values and all sixteen offsets from a 16-byte boundary. The other places inputs flush
 * against unreadable pages, so a read outside the input faults.
 */
#include "engine/Crc16.h"
#include "engine/Crc16Paths.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using namespace snipora;

// The register one bit at a time, straight from the polynomial: shares nothing with the paths.
std::uint16_t BitByBit(std::uint16_t crc, const std::uint8_t* data, std::size_t n) {
    // Each byte is XORed into the low end of the register, then shifted out low bit first over
    // eight steps. The register continues from the caller's value, so one call over a whole buffer
    // equals chained calls over its pieces. A length of 0 returns the start value unchanged.
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

// Runs-here predicate for paths that need no particular CPU feature.
bool Always() {
    return true;
}

struct Path {
    const char* name;
    // Takes a start value, the data and its length, and returns the updated register, matching
    // BitByBit's signature.
    std::uint16_t (*crc)(std::uint16_t, const std::uint8_t*, std::size_t);
    bool (*runsHere)();
};

// Lets gtest print a failing parameter by its name rather than as raw struct bytes.
void PrintTo(const Path& path, std::ostream* out) {
    *out << path.name;
}

class Crc16Path : public testing::TestWithParam<Path> {};

// Lengths around the fold widths (16-byte lanes, 64-byte registers, 128- and 512-byte steps) and
// long enough for many steps; every misalignment a 16-byte load can meet.
TEST_P(Crc16Path, EqualsTheBitwiseRegisterForAnyLengthStartAndAlignment) {
    if (!GetParam().runsHere())
        GTEST_SKIP() << "this CPU cannot run this path";
    const std::size_t lengths[] = {0,   1,   15,   16,        17,       63,           64,
                                   65,  127, 128,  129,       511,      512,          513,
                                   575, 576, 1000, 1024 + 17, 4096 + 3, (1 << 20) + 7};
    const std::uint16_t starts[] = {0, 0xFFFF, 0x1234};
    constexpr std::size_t MaxLength = (1 << 20) + 7;
    constexpr std::size_t Alignment = 16;

    // A fixed seed makes every run, and any failure, use the same bytes.
    std::mt19937 random(20261213);
    std::vector<std::uint8_t> bytes(MaxLength);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    // The 2 * Alignment spare bytes cover the worst case. aligned moves up to 16 bytes forward, a
    // full 16 when data() is already aligned because 16 - 0 = 16. The offset adds up to 15 more.
    // So the furthest end is 31 + MaxLength, inside MaxLength + 32.
    std::vector<std::uint8_t> buffer(MaxLength + 2 * Alignment);
    std::uint8_t* const aligned =
        buffer.data() + (Alignment - reinterpret_cast<std::uintptr_t>(buffer.data()) % Alignment);

    for (const std::size_t length : lengths) {
        // Computed once per length from the unshifted bytes, then reused for every offset, since
        // moving the bytes must not change the result.
        std::uint16_t expected[std::size(starts)];
        for (std::size_t s = 0; s < std::size(starts); ++s)
            expected[s] = BitByBit(starts[s], bytes.data(), length);
        for (std::size_t offset = 0; offset < Alignment; ++offset) {
            std::memcpy(aligned + offset, bytes.data(), length);
            for (std::size_t s = 0; s < std::size(starts); ++s)
                EXPECT_EQ(GetParam().crc(starts[s], aligned + offset, length), expected[s])
                    << length << " bytes from start value " << starts[s] << ", " << offset
                    << " bytes off alignment";
        }
    }
}

// Bytes laid right against pages that may not be read, so that a path reading one byte before
// or after its input faults instead of passing by luck.
class FencedBytes {
public:
    // Rounds capacity up to whole pages, then maps that span plus one page on each side, all
    // inaccessible at first. With 4096-byte pages, a capacity of 1553 gives usable = 4096 and a
    // mapping of 12288 bytes.
    explicit FencedBytes(std::size_t capacity)
        : page(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))),
          usable((capacity + page - 1) / page * page),
          base(static_cast<std::uint8_t*>(
              mmap(nullptr, usable + 2 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {
        // Only the middle pages become readable and writable; the first and last page stay as
        // fences.
        if (base == MAP_FAILED || mprotect(base + page, usable, PROT_READ | PROT_WRITE) != 0)
            throw std::runtime_error("cannot map fenced pages");
    }
    ~FencedBytes() { munmap(base, usable + 2 * page); }
    // Copying is deleted so that two objects never unmap the same region.
    FencedBytes(const FencedBytes&) = delete;
    FencedBytes& operator=(const FencedBytes&) = delete;

    std::uint8_t* First() const { return base + page; }
    // Returns the address n bytes before the trailing fence. n must not exceed usable. For n = 0
    // this is the fence itself, which a zero-length CRC must not touch.
    std::uint8_t* EndingAtTheFence(std::size_t n) const { return base + page + usable - n; }

private:
    std::size_t page;
    std::size_t usable;
    std::uint8_t* base;
};

TEST_P(Crc16Path, ReadsNothingBeforeOrAfterItsInput) {
    if (!GetParam().runsHere())
        GTEST_SKIP() << "this CPU cannot run this path";
    constexpr std::size_t MaxLength = 3 * 512 + 17;
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes(MaxLength);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    const FencedBytes fenced(MaxLength);
    // Tries every length from 0 to 1553 at both ends. At First() the leading fence sits right
    // before the input; at EndingAtTheFence(length) the trailing fence sits right after it.
    for (std::size_t length = 0; length <= MaxLength; ++length) {
        const std::uint16_t expected = BitByBit(0x1234, bytes.data(), length);
        for (std::uint8_t* const at : {fenced.First(), fenced.EndingAtTheFence(length)}) {
            std::memcpy(at, bytes.data(), length);
            EXPECT_EQ(GetParam().crc(0x1234, at, length), expected) << length << " bytes";
        }
    }
}

// "Chosen" runs the dispatching Crc16 on every machine. The lambda turns each name into the
// test-name suffix.
INSTANTIATE_TEST_SUITE_P(Crc16, Crc16Path,
                         testing::Values(Path{"Table", Crc16Table, Always},
                                         Path{"Carryless", Crc16Carryless, HasCrc16Carryless},
                                         Path{"Carryless512", Crc16Carryless512,
                                              HasCrc16Carryless512},
                                         Path{"Chosen", Crc16, Always}),
                         [](const testing::TestParamInfo<Path>& info) { return info.param.name; });

} // namespace
