/*
 * Locates, reads and rewrites the global_gain fields in the side information of Layer III frames,
 * and keeps the stored CRC in step with such edits. FindGainFields gives bit offsets into the raw
 * frame bytes, which ReadGlobalGain, ReadPart23Length and WriteGlobalGain use. MoveFrameCrc then
 * adjusts the stored CRC from the frame's bytes before and after the change.
 */
#include "engine/GlobalGain.h"

#include "engine/SideInfo.h"

namespace snipora {

namespace {

constexpr std::int32_t HeaderBytes = 4;
constexpr std::int32_t CrcBytes = 2;
// Part2_3_length and big_values stand before global_gain in each granule's entry.
constexpr std::int32_t GainWithinEntry = 12 + 9;

// A bitwise CRC-16 with polynomial 0x8005, most significant bit first, with no final xor.
std::uint16_t CrcOver(std::uint16_t crc, const std::uint8_t* data, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
        crc ^= static_cast<std::uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x8005 : crc << 1);
    }
    return crc;
}

} // namespace

GainFields FindGainFields(const FrameInfo& frame, bool crc) {
    GainFields fields;
    fields.channels = frame.mono ? 1 : 2;
    // Side information starts after the 4-byte header and the 2-byte CRC, if one is present;
    // positions here are counted in bits.
    const std::int32_t sideInfo = 8 * (HeaderBytes + (crc ? CrcBytes : 0));
    // main_data_begin, the private bits, and in MPEG-1 the scale factor selection per channel.
    const bool mpeg1 = frame.version == 1.0;
    // For MPEG-1 stereo without CRC: 32 + 9 + 3 + 4·2 = 52. The first gain is then at bit 52 + 21
    // = 73 and the second channel's at 52 + 59 + 21 = 132.
    const std::int32_t entries =
        sideInfo + (mpeg1 ? 9 + (frame.mono ? 5 : 3) + 4 * fields.channels : 8 + fields.channels);
    // Each granule-and-channel entry takes 59 bits in MPEG-1, which has two granules, and 63 bits
    // otherwise, with one granule.
    const std::int32_t entryBits = mpeg1 ? 59 : 63;
    const int granules = mpeg1 ? 2 : 1;
    for (int granule = 0; granule < granules; ++granule)
        for (int channel = 0; channel < fields.channels; ++channel)
            fields.bits[static_cast<std::size_t>(fields.count++)] =
                entries + (granule * fields.channels + channel) * entryBits + GainWithinEntry;
    return fields;
}

int ReadGlobalGain(const std::uint8_t* frame, std::int32_t bit) {
    const std::int32_t byte = bit / 8;
    const int shift = bit % 8;
    // The 8-bit field may straddle two bytes, so it is read from a 16-bit window. At bit 73: byte
    // 9, shift 1, and the window is shifted right by 7.
    const unsigned pair = (static_cast<unsigned>(frame[byte]) << 8) | frame[byte + 1];
    return static_cast<int>((pair >> (8 - shift)) & 0xFF);
}

int ReadPart23Length(const std::uint8_t* frame, std::int32_t gainBit) {
    const std::int32_t bit = gainBit - GainWithinEntry;
    const std::int32_t byte = bit / 8;
    const int shift = bit % 8;
    const unsigned triple = (static_cast<unsigned>(frame[byte]) << 16) |
                            (static_cast<unsigned>(frame[byte + 1]) << 8) | frame[byte + 2];
    // The 12-bit field sits in a 24-bit window three bytes wide and is shifted right by 12 -
    // shift.
    return static_cast<int>((triple >> (12 - shift)) & 0xFFF);
}

void WriteGlobalGain(std::uint8_t* frame, std::int32_t bit, int value) {
    const std::int32_t byte = bit / 8;
    const int shift = bit % 8;
    unsigned pair = (static_cast<unsigned>(frame[byte]) << 8) | frame[byte + 1];
    // Clears the field's eight bits in the window and puts the low 8 bits of value there, leaving
    // the neighbouring bits as they were.
    pair =
        (pair & ~(0xFFu << (8 - shift))) | ((static_cast<unsigned>(value) & 0xFF) << (8 - shift));
    frame[byte] = static_cast<std::uint8_t>(pair >> 8);
    frame[byte + 1] = static_cast<std::uint8_t>(pair);
}

std::uint16_t FrameCrc(const FrameInfo& frame, const std::uint8_t* bytes) {
    // Starts at 0xFFFF over header bytes 2 and 3, then runs over the side information that follows
    // the stored CRC.
    const std::uint16_t header = CrcOver(0xFFFF, bytes + 2, 2);
    return CrcOver(header, bytes + HeaderBytes + CrcBytes, SideInfoSize(frame));
}

void MoveFrameCrc(const FrameInfo& frame, const std::uint8_t* before, std::uint8_t* bytes) {
    const auto stored = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    // Both computed CRCs share their start value and length, so their xor depends only on the
    // changed bits; moving the stored CRC by that xor keeps a correct CRC correct.
    const auto moved =
        static_cast<std::uint16_t>(stored ^ FrameCrc(frame, before) ^ FrameCrc(frame, bytes));
    bytes[4] = static_cast<std::uint8_t>(moved >> 8);
    bytes[5] = static_cast<std::uint8_t>(moved);
}

} // namespace snipora
