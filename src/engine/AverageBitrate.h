#pragma once

#include "engine/SourceFile.h"

#include <cstdint>

namespace snipora {

// The average bitrate over the audio frames from firstFrame to audioEnd, in whole kbit/s, when
// their bitrates differ; 0 when every frame has the same. An information frame answers from
// its frame and byte counts without reading the audio ("Info" says the bitrate is constant);
// without one the frames are walked once.
std::int32_t VariableBitrateAverage(SourceFile& source, std::int64_t firstFrame,
                                    std::int64_t audioEnd);

} // namespace snipora
