#pragma once

#include "base/OutputStream.h"
#include "engine/ClipResult.h"
#include "engine/FrameChooser.h"
#include "engine/GaplessInfo.h"
#include "engine/SourceFile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace snipora {

// The tags a clip carries, as bytes: one before the frames, an ID3v1 tag after them.
struct ClipTags {
    std::span<const std::uint8_t> leading;
    std::optional<std::array<std::uint8_t, 128>> id3v1;
};

// The one writer of a clip's bytes, for a single clip and for each piece of a split: the
// leading tag, the information frame's placeholder and the made frames first; then the frames
// it pulls from the chooser, written straight from the source's buffer in runs of frames that
// lie back to back there; the ID3v1 tag and the information frame (seek marks, CRCs) over its
// placeholder last. first is the chooser's first frame, taken by the caller to learn that there
// is one before the output was opened; none writes the tags only. Throws CutRefused when the
// frames met refuse the cut, WriteError, and std::system_error when the source cannot be read.
ClipFigures WriteClip(SourceFile& source, FrameChooser& chooser, std::optional<ChosenFrame> first,
                      const ClipTags& tags, const GaplessInfo& gapless, OutputStream& out);

// The figures WriteClip would give, the frames chosen and nothing written (a dry run).
ClipFigures TallyClip(FrameChooser& chooser, std::optional<ChosenFrame> first,
                      const GaplessInfo& gapless);

} // namespace snipora
