#pragma once

#include "engine/SourceFile.h"
#include "engine/StreamLayout.h"

#include <cstdint>

namespace snipora {

// The source's audio on its gapless timeline: what a decoder that honours the declared delay and
// padding plays.
struct GaplessLength {
    std::int64_t samples = 0;
    std::int32_t rate = 0;
    bool isMp3 = false;
};

// Walks the frames unless the information frame counts them. Throws std::system_error when the
// source cannot be read.
GaplessLength MeasureGapless(SourceFile& source, const StreamLayout& layout);

} // namespace snipora
