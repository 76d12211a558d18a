/*
 * Works out how many samples a gapless decoder plays. The frame count comes from the information
 * frame when its byte count matches the audio; otherwise every audio frame is walked, and the walk
 * also notes whether bitrates differ. HasVariableBitrate prefers the information frame's answer,
 * then that walk, then a walk of its own.
 */
#include "engine/GaplessLength.h"

#include "engine/AverageBitrate.h"
#include "engine/FrameIndex.h"
#include "engine/FrameWalker.h"

#include <algorithm>

namespace snipora {

namespace {

std::int64_t PlayedSamples(std::int64_t frames, std::int32_t samplesPerFrame,
                           const GaplessInfo& gap) {
    // Delay and padding come off the decoded total, which is clamped at 0. For example, 10 frames
    // of 1152 samples with delay 576 and padding 1000 give 11520 - 1576 = 9944.
    const std::int64_t decoded = frames * samplesPerFrame;
    return std::max<std::int64_t>(decoded - (gap.DeclaresGap() ? gap.Delay() + gap.Padding() : 0),
                                  0);
}

} // namespace

GaplessLength MeasureGapless(SourceFile& source, const StreamLayout& layout) {
    // Not MP3, or no known format: an empty result with isMp3 false.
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
    std::int32_t firstBitrate = 0;
    double bytes = 0.0;
    double ms = 0.0;
    bool differ = false;
    while (!walk.AtEnd()) {
        const WalkStep unit = walk.Step();
        // Information frames, tags and stray bytes count neither as frames nor as bytes.
        if (!unit.IsAudio())
            continue;
        // The first audio frame sets the bitrate the others are compared with.
        if (frames++ == 0)
            firstBitrate = unit.frame.bitrate;
        differ = differ || unit.frame.bitrate != firstBitrate;
        bytes += unit.length;
        ms += unit.frame.duration;
    }
    // walkedAverage is 0 when every frame had the first frame's bitrate; otherwise it is Kbps over
    // the summed bytes and durations.
    return {PlayedSamples(frames, spf, gap), layout.format->sampleRate, true,
            differ ? Kbps(bytes, ms) : 0};
}

bool HasVariableBitrate(SourceFile& source, const StreamLayout& layout,
                        const GaplessLength& length) {
    // A value above 0 means the bitrates vary.
    if (const std::optional<std::int32_t> told = InfoFrameAverage(source, layout))
        return *told > 0;
    if (length.walkedAverage)
        return *length.walkedAverage > 0;
    const std::optional<FrameIndex> walked = FrameIndex::Build(source, FrameIndex::Use::LengthOnly);
    return walked && WalkedAverage(*walked) > 0;
}

} // namespace snipora
