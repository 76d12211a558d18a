#pragma once

#include "engine/GaplessInfo.h"
#include "engine/MpegFrame.h"
#include "engine/SourceFile.h"

#include <array>
#include <cstdint>
#include <optional>

namespace snipora {

// Where the audio of a file begins: after a leading ID3v2 tag and the zero bytes behind it.
// When something else stands there (a second tag, the tail of a cut frame, a recording begun
// mid-frame), the audio begins at the first frame header within 64 KB after any further tags
// whose next header follows it where its length says.
struct StreamStart {
    std::int32_t id3v2Size = 0; // the whole tag, header and ID3v2.4 footer included
    std::int32_t zeroPad = 0;   // every byte between the tag and the first frame
    bool isMp3 = false; // a sync byte and three more bytes stand where the first frame belongs
    std::array<std::uint8_t, 4> header{};

    std::int64_t FirstFrame() const { return std::int64_t{id3v2Size} + zeroPad; }
};

// The tags at the end of a file, which the audio stops before.
struct TrailingTags {
    std::int32_t id3v1Size = 0;
    std::int32_t apeSize = 0; // the APE footer only; the tag's own size is not read
    std::array<std::uint8_t, 128> id3v1{};
};

StreamStart FindFirstFrame(SourceFile& source);
TrailingTags FindTrailingTags(SourceFile& source);
inline std::int64_t AudioEnd(std::int64_t fileSize, const TrailingTags& tags) {
    return fileSize - tags.id3v1Size - tags.apeSize;
}

// Everything a job needs to know of a source before it walks its frames, found once when the
// source is opened: where the audio begins and ends, the tags around it, the first frame's
// format and what the information frame says (the LAME extension's gap, the frame count).
struct StreamLayout {
    StreamStart start;
    TrailingTags trailing; // read only for an MP3 file
    std::int64_t audioEnd = 0;
    std::optional<FrameHeader> format; // of the first frame
    GaplessInfo gapless;

    bool IsMp3() const { return start.isMp3; }
    std::int64_t FirstFrame() const { return start.FirstFrame(); }
};

// Throws std::system_error when the source cannot be read.
StreamLayout DescribeStream(SourceFile& source);

// The position of the first non-zero byte at or after pos, or none when only zero bytes follow.
std::optional<std::int64_t> SkipZeroBytes(SourceFile& source, std::int64_t pos);

} // namespace snipora
