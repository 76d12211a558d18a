#pragma once

#include "cli/common/ChapterList.h"
#include "cli/common/CommandLine.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace snipora {

// What a join with chapters takes from TagLib (ChapterTag.h), which snipora-cut does without.
struct ChapterTagging {
    std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t> sourceTag,
                                            const ChapterList& list)>
        render;
    std::function<std::string(std::span<const std::uint8_t> tag)> title;
};

// --join OUTPUT INPUT...: the inputs' frames as one file, with a chapter per input when
// tagging is given; a line saying what it holds, or why nothing was written. Returns the exit
// status.
int JoinInputs(const CommandLine& line, const ChapterTagging* tagging, std::ostream& out,
               std::ostream& err);

} // namespace snipora
