#pragma once

#include "cli/common/TagOptions.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace snipora {

// The ID3v2 tag of a single clip with the texts of the tag options, made without a tag
// library so that snipora-cut stays quick to start.
struct ClipTag {
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> notes; // what the tag could not take, for standard error
};

// Without a source tag: a version 2.4 tag, its texts UTF-8. With one (--keep-tags), that tag
// with the given texts in place of its own and without the frames that describe the whole
// source (length, seek tables, the track's loudness); in its own version, 2.3 or 2.4. A
// source tag this cannot take apart safely (unsynchronised, with an extended header, or an
// older version) is kept as it is, and a note says the texts went to ID3v1 only. A year that
// is no date ID3v2.4 takes is left out with a note.
ClipTag MakeClipTag(const TagOptions& options, std::span<const std::uint8_t> sourceTag);

// What the ID3v1 tag cannot hold of the texts given: characters outside the ANSI code page
// (they become '?') and texts cut to their field, each as a line for standard error.
std::vector<std::string> Id3v1Losses(const TagOptions& options);

} // namespace snipora
