#include "engine/FramePlaces.h"

#include "engine/FrameWalker.h"
#include "engine/GaplessInfo.h"
#include "engine/StreamLayout.h"

namespace snipora {

namespace {

// The walk both questions take: each audio frame with its first sample on the timeline, until
// visit says it has seen enough.
template <class Visit> void WalkFrames(SourceFile& source, Visit visit) {
    const StreamStart start = FindFirstFrame(source);
    if (!start.isMp3)
        return;
    // The timeline begins after the encoder's delay and the decoder's, as a split counts it.
    const GaplessInfo gap = ReadGaplessInfo(source, start.FirstFrame());
    const std::int64_t lead = gap.DeclaresGap() ? gap.Delay() + DecoderDelay : 0;
    FrameWalker walk(source, start.FirstFrame(), AudioEnd(source.Size(), FindTrailingTags(source)));
    std::int64_t frame = 0;
    while (!walk.AtEnd()) {
        const WalkStep unit = walk.Step();
        if (unit.length == 0)
            continue;
        if (!visit(unit, frame++ * unit.frame.samplesPerFrame - lead))
            return;
    }
}

} // namespace

std::vector<std::optional<std::int64_t>> FirstSamplesAt(SourceFile& source,
                                                        const std::vector<std::int64_t>& offsets) {
    std::vector<std::optional<std::int64_t>> samples(offsets.size());
    std::size_t next = 0;
    WalkFrames(source, [&](const WalkStep& unit, std::int64_t first) {
        while (next < offsets.size() && offsets[next] < unit.start)
            ++next;
        while (next < offsets.size() && offsets[next] == unit.start)
            samples[next++] = first;
        return next < offsets.size();
    });
    return samples;
}

std::vector<FramePlace> FramePlacesAt(SourceFile& source,
                                      const std::vector<std::int64_t>& samples) {
    const StreamStart start = FindFirstFrame(source);
    const std::int64_t audioEnd = AudioEnd(source.Size(), FindTrailingTags(source));
    std::vector<FramePlace> offsets;
    offsets.reserve(samples.size());
    if (!start.isMp3) {
        offsets.resize(samples.size(), {audioEnd, 0, 0});
        return offsets;
    }
    // The timeline begins after the encoder's delay and the decoder's, as a split counts it.
    const GaplessInfo gap = ReadGaplessInfo(source, start.FirstFrame());
    const std::int64_t lead = gap.DeclaresGap() ? gap.Delay() + DecoderDelay : 0;
    FrameWalker walk(source, start.FirstFrame(), audioEnd);
    std::int64_t frame = 0;
    std::int32_t samplesPerFrame = 0;
    while (!walk.AtEnd() && offsets.size() < samples.size()) {
        const WalkStep unit = walk.Step();
        if (unit.length == 0)
            continue;
        samplesPerFrame = unit.frame.samplesPerFrame;
        const std::int64_t first = frame++ * samplesPerFrame - lead;
        // The first frame begins the first piece, though its first sample lies before it.
        while (offsets.size() < samples.size() &&
               (first >= samples[offsets.size()] || samples[offsets.size()] <= 0))
            offsets.push_back({unit.start, first, samplesPerFrame});
    }
    offsets.resize(samples.size(), {audioEnd, frame * samplesPerFrame - lead, samplesPerFrame});
    return offsets;
}

} // namespace snipora
