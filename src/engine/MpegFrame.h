#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace snipora {

enum class MpegVersion { Mpeg1, Mpeg2, Mpeg25 };

// 1.0, 2.0 or 2.5, as people write it.
double VersionNumber(MpegVersion version);

// One decoded MPEG audio frame header.
struct FrameHeader {
    MpegVersion version = MpegVersion::Mpeg1;
    std::int32_t layer = 0;
    std::int32_t bitrate = 0;    // kbit/s
    std::int32_t sampleRate = 0; // Hz
    std::int32_t padding = 0;
    bool mono = false;
    std::int32_t samplesPerFrame = 0;
    std::int32_t length = 0; // bytes, header included
    double duration = 0.0;   // ms, never rounded
};

// [MPEG-1 | MPEG-2 and 2.5][layer I, II, III][bitrate index 1..14 at 0..13], kbit/s.
extern const std::array<std::array<std::array<std::int32_t, 14>, 3>, 2> BitrateTable;
// [MPEG-1 | MPEG-2 | MPEG-2.5][sample-rate index 0..2], Hz.
extern const std::array<std::array<std::int32_t, 3>, 3> SampleRateTable;
// [MPEG-1 | MPEG-2 and 2.5][layer I, II, III].
extern const std::array<std::array<std::int32_t, 3>, 2> SamplesPerFrameTable;

// Only the first byte is tested for sync; a header with a reserved version or layer, a free-format
// or forbidden bitrate index or a reserved sample rate is not a frame either, since there are no
// values to give it.
std::optional<FrameHeader> ReadFrameHeader(const std::uint8_t header[4]);

// Encoders put the "Xing" or "Info" marker of a VBR information frame right after the side
// information, whose size depends on the version and the channel count.
inline std::int32_t XingMarkerOffset(const FrameHeader& frame) {
    if (frame.version == MpegVersion::Mpeg1)
        return frame.mono ? 21 : 36;
    return frame.mono ? 13 : 21;
}
constexpr std::int32_t VbriMarkerOffset = 36;
// True when the four bytes at the offset given for their kind name a VBR information frame.
// Walks test every frame, so these are inline.
inline bool IsXingMarker(const std::uint8_t bytes[4]) {
    return std::memcmp(bytes, "Xing", 4) == 0 || std::memcmp(bytes, "Info", 4) == 0;
}
inline bool IsVbriMarker(const std::uint8_t bytes[4]) {
    return std::memcmp(bytes, "VBRI", 4) == 0;
}

constexpr std::int32_t Id3v2HeaderSize = 10;
bool IsId3v2Header(const std::uint8_t bytes[3]);
// The size field of an ID3v2 header (bytes 6-9, four 7-bit groups): the bytes after the header.
std::int32_t Id3v2TagSize(const std::uint8_t header[10]);
// Header, tag and the ten-byte footer an ID3v2.4 tag may end with: where what follows begins.
// Only ID3v2.4 has a footer; in ID3v2.3 the same flag bit says nothing of the kind.
std::int64_t Id3v2WholeSize(const std::uint8_t header[10]);
// A header whose version bytes and size are as ID3v2 allows, for a tag that is copied as it
// is: a walk steps over anything that starts with "ID3", a copy takes only a tag.
bool IsWellFormedId3v2Header(const std::uint8_t header[10]);

} // namespace snipora
