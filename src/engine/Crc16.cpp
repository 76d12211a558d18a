/*
 * Computes the reflected CRC-16 by lookup, sixteen bytes a step, and sends each call to the
 * fastest path the CPU supports; the table path also finishes the tails the carry-less paths
 * leave. The tables are built on first use.
 */
#include "engine/Crc16.h"

#include "engine/Crc16Paths.h"

#include <array>

namespace snipora {

namespace {

// Sixteen tables, so that the CRC of a long clip takes sixteen bytes a step: it runs over every
// byte that is copied and must cost little beside the copying.
using Tables = std::array<std::array<std::uint16_t, 256>, 16>;

Tables MakeTables() {
    Tables tables{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        std::uint16_t crc = static_cast<std::uint16_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
        tables[0][byte] = crc;
    }
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (std::size_t t = 1; t < tables.size(); ++t) {
            const std::uint16_t previous = tables[t - 1][byte];
            // Each entry advances the one above it over another zero byte, so table t gives a
            // byte's effect with t bytes after it.
            tables[t][byte] =
                static_cast<std::uint16_t>((previous >> 8) ^ tables[0][previous & 0xFF]);
        }
    }
    return tables;
}

const Tables& CrcTables() {
    static const Tables tables = MakeTables();
    return tables;
}

} // namespace

std::uint16_t Crc16Table(std::uint16_t crc, const std::uint8_t* data, std::size_t n) {
    const Tables& t = CrcTables();
    while (n >= 16) {
        const auto& d = data;
        // The register meets only the first two bytes; d[0] has fifteen bytes after it, so it goes
        // through table 15.
        crc = t[15][(crc ^ d[0]) & 0xFF] ^ t[14][((crc >> 8) ^ d[1]) & 0xFF] ^ t[13][d[2]] ^
              t[12][d[3]] ^ t[11][d[4]] ^ t[10][d[5]] ^ t[9][d[6]] ^ t[8][d[7]] ^ t[7][d[8]] ^
              t[6][d[9]] ^ t[5][d[10]] ^ t[4][d[11]] ^ t[3][d[12]] ^ t[2][d[13]] ^ t[1][d[14]] ^
              t[0][d[15]];
        data += 16;
        n -= 16;
    }
    // Remaining bytes, and all of a short input, go one at a time.
    while (n-- > 0)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ t[0][(crc ^ *data++) & 0xFF]);
    return crc;
}

std::uint16_t Crc16(std::uint16_t crc, const std::uint8_t* data, std::size_t n) {
    using Path = std::uint16_t (*)(std::uint16_t, const std::uint8_t*, std::size_t);
    // Chosen once; the 512-bit test already requires the 128-bit one.
    static const Path path = HasCrc16Carryless512() ? Crc16Carryless512
                             : HasCrc16Carryless()  ? Crc16Carryless
                                                    : Crc16Table;
    return path(crc, data, n);
}

} // namespace snipora
