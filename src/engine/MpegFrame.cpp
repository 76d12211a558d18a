/*
 * Decodes the four bytes of an MPEG audio frame header into a FrameHeader by looking its fields up
 * in three tables, and reads the size and layout of an ID3v2 tag header so a caller can step over
 * the tag. Field values that have no table entry are refused before any lookup, which keeps every
 * index in range.
 */
#include "engine/MpegFrame.h"

#include <cstring>

namespace snipora {

const std::array<std::array<std::array<std::int32_t, 14>, 3>, 2> BitrateTable = {{
    {{
        {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    }},
    {{
        {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
        {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
        {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
    }},
}};

const std::array<std::array<std::int32_t, 3>, 3> SampleRateTable = {{
    {44100, 48000, 32000},
    {22050, 24000, 16000},
    {11025, 12000, 8000},
}};

const std::array<std::array<std::int32_t, 3>, 2> SamplesPerFrameTable = {{
    {384, 1152, 1152},
    {384, 1152, 576},
}};

std::optional<FrameHeader> ReadFrameHeader(const std::uint8_t header[4]) {
    if (header[0] != 0xFF)
        return std::nullopt;
    const int versionCode = (header[1] >> 3) & 3;
    const int layerCode = (header[1] >> 1) & 3;
    const int bitrateIndex = header[2] >> 4;
    const int sampleRateIndex = (header[2] >> 2) & 3;
    // The bitrate column is the index minus 1, so indexes 0 and 15 have no column, and version
    // code 1 has no row.
    if (versionCode == 1 || layerCode == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
        sampleRateIndex == 3)
        return std::nullopt;

    FrameHeader frame;
    int versionRow = 0;
    int sampleRateRow = 0;
    switch (versionCode) {
    case 3:
        frame.version = MpegVersion::Mpeg1;
        break;
    case 2:
        frame.version = MpegVersion::Mpeg2;
        versionRow = sampleRateRow = 1;
        break;
    default:
        frame.version = MpegVersion::Mpeg25;
        versionRow = 1;
        sampleRateRow = 2;
        break;
    }
    frame.layer = 4 - layerCode;
    frame.bitrate = BitrateTable[versionRow][frame.layer - 1][bitrateIndex - 1];
    frame.sampleRate = SampleRateTable[sampleRateRow][sampleRateIndex];
    frame.padding = (header[2] >> 1) & 1;
    frame.mono = (header[3] >> 6) == 3;
    frame.samplesPerFrame = SamplesPerFrameTable[versionRow][frame.layer - 1];
    if (frame.layer == 1)
        frame.length = (12 * frame.bitrate * 1000 / frame.sampleRate + frame.padding) * 4;
    else
        frame.length =
            frame.samplesPerFrame / 8 * frame.bitrate * 1000 / frame.sampleRate + frame.padding;
    frame.duration = frame.samplesPerFrame * 1000.0 / frame.sampleRate;
    return frame;
}

bool IsId3v2Header(const std::uint8_t bytes[3]) {
    return std::memcmp(bytes, "ID3", 3) == 0;
}

std::int32_t Id3v2TagSize(const std::uint8_t header[10]) {
    // Each byte gives only its low seven bits, so 00 00 02 01 makes 2 << 7 | 1 = 257.
    return (header[6] & 0x7F) << 21 | (header[7] & 0x7F) << 14 | (header[8] & 0x7F) << 7 |
           (header[9] & 0x7F);
}

std::int64_t Id3v2WholeSize(const std::uint8_t header[10]) {
    constexpr std::uint8_t FooterFlag = 0x10;
    const bool footer = header[3] == 4 && (header[5] & FooterFlag) != 0;
    return std::int64_t{Id3v2HeaderSize} + Id3v2TagSize(header) + (footer ? 10 : 0);
}

bool IsWellFormedId3v2Header(const std::uint8_t header[10]) {
    // The OR of the four size bytes stays under 0x80 only when none of them has its top bit set.
    return IsId3v2Header(header) && header[3] != 0xFF && header[4] != 0xFF &&
           (header[6] | header[7] | header[8] | header[9]) < 0x80;
}

double VersionNumber(MpegVersion version) {
    switch (version) {
    case MpegVersion::Mpeg1:
        return 1.0;
    case MpegVersion::Mpeg2:
        return 2.0;
    case MpegVersion::Mpeg25:
        return 2.5;
    }
    // Reached only for a value outside the three enumerators.
    return 0.0;
}

} // namespace snipora
