#pragma once

#include "engine/SourceFile.h"
#include "engine/StreamLayout.h"

#include <cstdint>
#include <optional>

namespace snipora {

// The source's audio on its gapless timeline: what a decoder that honours the declared delay and
// padding plays.
struct GaplessLength {
    std::int64_t samples = 0;
    std::int32_t rate = 0;
    bool isMp3 = false;
    // What the walk found of the bitrates (see WalkedAverage); none when no walk was needed.
    std::optional<std::int32_t> walkedAverage;
};

// Walks the frames unless the information frame counts them. Throws std::system_error when the
// source cannot be read.
GaplessLength MeasureGapless(SourceFile& source, const StreamLayout& layout);

// True when the frames' bitrates differ: what the information frame says, else what the
// measure's walk found, else a walk of its own.
bool HasVariableBitrate(SourceFile& source, const StreamLayout& layout,
                        const GaplessLength& length);

} // namespace snipora
