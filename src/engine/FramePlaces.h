#pragma once

#include "engine/SourceFile.h"

#include <cstdint>
#include <vector>

namespace snipora {

// Where the pieces of a frame split of the source would begin: for each sample of the gapless
// timeline (rising), the byte offset of the first audio frame whose first sample lies at or
// after it, as a split gives each frame to the piece its first sample lies in; the end of the
// audio where no frame does. One walk of the source. Throws std::system_error when it cannot
// be read.
std::vector<std::int64_t> FrameOffsetsAt(SourceFile& source,
                                         const std::vector<std::int64_t>& samples);

} // namespace snipora
