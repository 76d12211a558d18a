#include "engine/Crc16.h"

#include <array>

namespace snipora {

namespace {

// Eight tables, so that the CRC of a long clip takes eight bytes a step: it runs over every
// byte that is copied and must not cost more than the copying.
using Tables = std::array<std::array<std::uint16_t, 256>, 8>;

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

std::uint16_t Crc16(std::uint16_t crc, const std::uint8_t* data, std::size_t n) {
    const Tables& t = CrcTables();
    while (n >= 8) {
        const unsigned low = (crc ^ data[0]) & 0xFF;
        const unsigned high = ((crc >> 8) ^ data[1]) & 0xFF;
        crc = t[7][low] ^ t[6][high] ^ t[5][data[2]] ^ t[4][data[3]] ^ t[3][data[4]] ^
              t[2][data[5]] ^ t[1][data[6]] ^ t[0][data[7]];
        data += 8;
        n -= 8;
    }
    while (n-- > 0)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ t[0][(crc ^ *data++) & 0xFF]);
    return crc;
}

} // namespace snipora
