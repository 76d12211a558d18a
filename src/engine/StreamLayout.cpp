#include "engine/StreamLayout.h"

#include "engine/MpegFrame.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace snipora {

std::optional<std::int64_t> SkipZeroBytes(SourceFile& source, std::int64_t pos) {
    for (;;) {
        const auto bytes = source.BytesFrom(pos);
        if (bytes.empty())
            return std::nullopt;
        const auto nonZero =
            std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
        pos += nonZero - bytes.begin();
        if (nonZero != bytes.end())
            return pos;
    }
}

namespace {

// How far past the expected place a stream that begins with something else is looked for.
constexpr std::int64_t FrameSearchSpan = 64 * 1024;

std::optional<FrameHeader> FrameHeaderAt(SourceFile& source, std::int64_t pos) {
    const std::uint8_t* bytes = source.Bytes(pos, 4);
    if (bytes == nullptr || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0)
        return std::nullopt;
    return ReadFrameHeader(bytes);
}

// Past any further ID3v2 tags, each with the zero bytes behind it; none when the file ends.
std::optional<std::int64_t> SkipFurtherTags(SourceFile& source, std::int64_t pos) {
    for (;;) {
        const std::uint8_t* header = source.Bytes(pos, Id3v2HeaderSize);
        if (header == nullptr || !IsId3v2Header(header))
            return pos;
        const auto next = SkipZeroBytes(source, pos + Id3v2WholeSize(header));
        if (!next)
            return std::nullopt;
        pos = *next;
    }
}

// The first frame header whose next header follows at its computed length and agrees with it,
// so that a stray sync pattern in the tail of a cut frame does not count.
std::optional<std::int64_t> FindFramePair(SourceFile& source, std::int64_t from) {
    for (std::int64_t pos = from; pos < from + FrameSearchSpan; ++pos) {
        if (source.Bytes(pos, 4) == nullptr)
            return std::nullopt;
        const auto frame = FrameHeaderAt(source, pos);
        if (!frame)
            continue;
        const auto next = FrameHeaderAt(source, pos + frame->length);
        if (next && next->version == frame->version && next->layer == frame->layer &&
            next->sampleRate == frame->sampleRate)
            return pos;
    }
    return std::nullopt;
}

} // namespace

StreamStart FindFirstFrame(SourceFile& source) {
    StreamStart start;
    const std::uint8_t* bytes = source.Bytes(0, 4);
    if (bytes == nullptr)
        return start;
    std::int64_t framePos = 0;
    if (IsId3v2Header(bytes)) {
        const std::uint8_t* tagHeader = source.Bytes(0, Id3v2HeaderSize);
        if (tagHeader == nullptr)
            return start;
        start.id3v2Size = static_cast<std::int32_t>(Id3v2WholeSize(tagHeader));
        const auto found = SkipZeroBytes(source, start.id3v2Size);
        if (!found || *found > std::numeric_limits<std::int32_t>::max())
            return start;
        start.zeroPad = static_cast<std::int32_t>(*found - start.id3v2Size);
        framePos = *found;
    }
    bytes = source.Bytes(framePos, 4);
    if (bytes == nullptr || bytes[0] != 0xFF) {
        // Decoders play on past a second tag, the tail of a cut frame or a recording that
        // began mid-frame; so do we, where two frames in a row say the audio starts.
        const auto afterTags = SkipFurtherTags(source, framePos);
        const auto found = afterTags ? FindFramePair(source, *afterTags) : std::nullopt;
        if (!found || *found > std::numeric_limits<std::int32_t>::max())
            return start;
        start.zeroPad = static_cast<std::int32_t>(*found - start.id3v2Size);
        bytes = source.Bytes(*found, 4);
    }
    std::memcpy(start.header.data(), bytes, 4);
    start.isMp3 = true;
    return start;
}

TrailingTags FindTrailingTags(SourceFile& source) {
    TrailingTags tags;
    const std::int64_t size = source.Size();
    if (size >= 128) {
        if (const std::uint8_t* tag = source.Bytes(size - 128, 128);
            tag != nullptr && std::memcmp(tag, "TAG", 3) == 0) {
            tags.id3v1Size = 128;
            std::memcpy(tags.id3v1.data(), tag, 128);
        }
    }
    const std::int64_t footerPos = size - 32 - tags.id3v1Size;
    if (footerPos >= 0) {
        if (const std::uint8_t* footer = source.Bytes(footerPos, 8);
            footer != nullptr && std::memcmp(footer, "APETAGEX", 8) == 0)
            tags.apeSize = 32;
    }
    return tags;
}

StreamLayout DescribeStream(SourceFile& source) {
    StreamLayout layout;
    // The end first: the walk that follows then goes on in the buffer that holds the beginning.
    const TrailingTags trailing = FindTrailingTags(source);
    layout.start = FindFirstFrame(source);
    if (!layout.start.isMp3)
        return layout;
    layout.format = ReadFrameHeader(layout.start.header.data());
    layout.gapless = ReadGaplessInfo(source, layout.FirstFrame());
    layout.trailing = trailing;
    layout.audioEnd = AudioEnd(source.Size(), layout.trailing);
    return layout;
}

} // namespace snipora
