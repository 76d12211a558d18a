#pragma once

#include "engine/SourceFile.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace snipora {

// The first audio frame at or after a sample of the gapless timeline.
struct FramePlace {
    std::int64_t offset = 0;      // its first byte; the end of the audio when there is none
    std::int64_t firstSample = 0; // on the timeline; the end's when there is none
    std::int32_t samplesPerFrame = 0;
};

// Where the pieces of a frame split of the source would begin: for each sample of the gapless
// timeline (rising), the first audio frame whose first sample lies at or after it, as a split
// gives each frame to the piece its first sample lies in. Any sample after the first sample of
// the frame before, up to that frame's own, gives the same piece. One walk of the source.
// Throws std::system_error when it cannot be read.
std::vector<FramePlace> FramePlacesAt(SourceFile& source, const std::vector<std::int64_t>& samples);

// The first sample on the gapless timeline of the audio frame that begins at each byte offset
// (rising), as a split counts it; none where no frame begins there. One walk of the source.
std::vector<std::optional<std::int64_t>> FirstSamplesAt(SourceFile& source,
                                                        const std::vector<std::int64_t>& offsets);

} // namespace snipora
