#pragma once

#include "base/FileFailure.h"
#include "engine/ClipRequest.h"
#include "engine/FrameChooser.h"
#include "engine/StreamLayout.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace snipora {

// How a stretch of a split begins: the chooser of its frames and the first of them, or why the
// source cannot give it.
struct PieceStart {
    FrameChooser* chooser = nullptr; // the choosers' own, valid until the next Begin
    std::optional<ChosenFrame> first;
    FileFailure refused; // RangeRefused, NoAudio or StreamRefused when there is no chooser
};

// The choosers of consecutive stretches that together make the whole source: stretch i runs
// from boundaries[i - 1] (the first from the beginning) to boundaries[i] (the last to the end,
// at audioSamples), in samples of the gapless timeline, rising. Frames and InfoFrame: one walk
// of the source, each audio frame going to the stretch in whose range its first sample lies, so
// the stretches share no frame and lose none; the first one's information frame declares the
// source's delay and the last its padding. Exact: each stretch at its exact samples. Stretches
// are begun in order, each after the one before has handed out its last frame.
class PieceChoosers {
public:
    virtual ~PieceChoosers() = default;
    // Throws std::system_error when the source cannot be read.
    virtual PieceStart Begin(std::size_t stretch) = 0;
};

std::unique_ptr<PieceChoosers> ChoosePieces(SourceFile& source, const StreamLayout& layout,
                                            const std::vector<std::int64_t>& boundaries,
                                            std::int64_t audioSamples, ClipMode mode);

} // namespace snipora
