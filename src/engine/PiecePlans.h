#pragma once

#include "engine/ClipPlan.h"
#include "engine/ClipRequest.h"
#include "engine/SourceFile.h"

#include <cstdint>
#include <vector>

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
GaplessLength MeasureGapless(SourceFile& source);

// The plans of consecutive pieces that together make the whole source: piece i runs from
// boundaries[i - 1] (the first from the beginning) to boundaries[i] (the last to the end), in
// samples of the gapless timeline, rising. Frames and InfoFrame: one walk of the source, each
// audio frame going to the piece in whose range its first sample lies, so the pieces share no
// frame and lose none; the first piece's information frame declares the source's delay and the
// last its padding. Exact: each piece is planned at its exact samples. A piece that gets no
// frame is refused (RangeRefused). Throws std::system_error when the source cannot be read.
std::vector<ClipPlan> PlanPieces(SourceFile& source, const std::vector<std::int64_t>& boundaries,
                                 ClipMode mode);

} // namespace snipora
