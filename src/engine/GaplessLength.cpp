#include "engine/GaplessLength.h"

#include "engine/FrameWalker.h"

#include <algorithm>

namespace snipora {

namespace {

std::int64_t PlayedSamples(std::int64_t frames, std::int32_t samplesPerFrame,
                           const GaplessInfo& gap) {
    const std::int64_t decoded = frames * samplesPerFrame;
    return std::max<std::int64_t>(decoded - (gap.DeclaresGap() ? gap.Delay() + gap.Padding() : 0),
                                  0);
}

} // namespace

GaplessLength MeasureGapless(SourceFile& source, const StreamLayout& layout) {
    if (!layout.IsMp3() || !layout.format)
        return {};
    const GaplessInfo& gap = layout.gapless;
    const std::int32_t spf = layout.format->samplesPerFrame;
    // The declared count holds only while the stream is as long as the information frame says:
    // a file cut short would otherwise get pieces past the end of its audio.
    if (gap.xing && gap.xing->frames && gap.xing->bytes &&
        *gap.xing->bytes == layout.audioEnd - layout.FirstFrame())
        return {PlayedSamples(*gap.xing->frames, spf, gap), layout.format->sampleRate, true};
    std::int64_t frames = 0;
    FrameWalker walk(source, layout.FirstFrame(), layout.audioEnd);
    while (!walk.AtEnd())
        frames += walk.Step().IsAudio() ? 1 : 0;
    return {PlayedSamples(frames, spf, gap), layout.format->sampleRate, true};
}

} // namespace snipora
