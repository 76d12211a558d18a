#pragma once

#include "cli/common/ChapterList.h"

#include <cstdint>
#include <span>

namespace snipora {

// The chapters (CHAP) of an ID3v2.3 or 2.4 tag, header to end, in the order of its top-level
// table of contents (CTOC), or of their start times when it names them not all; their titles
// (TIT2) and links (WXXX) as UTF-8. Read without a tag library, for --info in snipora-cut;
// frames it cannot read (compressed, encrypted, a tag unsynchronised as a whole) are passed
// over, and a tag cut short gives the chapters before the cut.
ChapterList ReadChapterFrames(std::span<const std::uint8_t> tag);

} // namespace snipora
