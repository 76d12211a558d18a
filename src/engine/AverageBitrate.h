#pragma once

#include "engine/FrameIndex.h"
#include "engine/SourceFile.h"
#include "engine/StreamLayout.h"

#include <cstdint>
#include <optional>

namespace snipora {

// The average bitrate over the audio frames, in whole kbit/s, when their bitrates differ; 0 when
// every frame has the same. An information frame answers from its frame and byte counts without
// reading the audio ("Info" says the bitrate is constant); none when it cannot.
std::optional<std::int32_t> InfoFrameAverage(SourceFile& source, const StreamLayout& layout);
// The same from a walk of every frame.
std::int32_t WalkedAverage(const FrameIndex& frames);
// kbit/s of bytes over ms, rounded.
std::int32_t Kbps(double bytes, double ms);

} // namespace snipora
