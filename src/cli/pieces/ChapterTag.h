#pragma once

#include "cli/common/ChapterList.h"
#include "cli/pieces/Id3v2Render.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace snipora {

// A file's ID3v2 tag with its chapters as bytes, to be written in front of its audio: every
// frame of sourceTag but its chapters and tables of contents, then a CHAP frame per chapter
// (its times, its byte offsets, its TIT2 title and, where given, its WXXX link and APIC
// picture) and one top-level, ordered CTOC frame naming them all under the list's title. The
// chapters' byte offsets count from the first byte after the tag: the tag's own size is added.
std::vector<std::uint8_t> RenderChapterTag(std::span<const std::uint8_t> sourceTag,
                                           const ChapterList& list, Id3v2Version version);

// The title (TIT2) of an ID3v2 tag; empty when it has none.
std::string TagTitle(std::span<const std::uint8_t> tag);

} // namespace snipora
