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

// Gets the pieces while they are planned, to write each as its frames are at hand.
class PieceSink {
public:
    virtual ~PieceSink() = default;
    // The plan knows its first frame.
    virtual void Begin(std::size_t piece, const ClipPlan& plan) = 0;
    // Each frame of the piece begun last, its first too, valid until the source is read again.
    virtual void Frame(const std::uint8_t* bytes, std::int32_t length) = 0;
    // The plan is complete.
    virtual void End(std::size_t piece, const ClipPlan& plan) = 0;
};

// The plans of consecutive pieces that together make the whole source: piece i runs from
// boundaries[i - 1] (the first from the beginning) to boundaries[i] (the last to the end, at
// audioSamples: the length MeasureGapless gives), in samples of the gapless timeline, rising.
// Frames and InfoFrame: one walk of the source, each audio frame going to the piece in whose range
// its first sample lies, so the pieces share no frame and lose none; the first piece's information
// frame declares the source's delay and the last its padding. Exact: each piece is planned at its
// exact samples. A piece that gets no frame is refused (RangeRefused). With a sink, the pieces are
// shown to it in order as the walk goes; a piece refused after it was begun is never ended, and the
// caller drops what it got for a refused piece it needs. The plans of pieces a sink has ended keep
// their figures only. Throws std::system_error when the source cannot be read.
std::vector<ClipPlan> PlanPieces(SourceFile& source, const std::vector<std::int64_t>& boundaries,
                                 std::int64_t audioSamples, ClipMode mode,
                                 PieceSink* sink = nullptr);

} // namespace snipora
