#include "engine/PieceChoosers.h"

#include "engine/ClipChoosers.h"
#include "engine/CutRefused.h"
#include "engine/FrameWalker.h"
#include "engine/XingFrame.h"

#include <algorithm>
#include <string>

namespace snipora {

namespace {

using Kind = FileFailure::Kind;

// Where the gapless timeline starts among the decoded samples, as the exact planner counts it.
std::int64_t TimelineOffset(const GaplessInfo& gap) {
    return gap.DeclaresGap() ? gap.Delay() + DecoderDelay : 0;
}

// One walk for all stretches; each stretch's chooser hands out the frames whose first sample
// lies in its range and stops at the first frame of a later one, which the next stretch begins
// with.
class FramePieces final : public PieceChoosers {
public:
    FramePieces(SourceFile& source, const StreamLayout& layout,
                const std::vector<std::int64_t>& boundaries, ClipMode mode)
        : source(source), walk(source, layout.FirstFrame(), layout.audioEnd),
          boundaries(boundaries), offset(TimelineOffset(layout.gapless)),
          infoFrame(mode == ClipMode::InfoFrame) {}

    PieceStart Begin(std::size_t stretch) override {
        if (!ahead)
            ahead = Pull();
        if (!ahead || ahead->stretch != stretch)
            return {nullptr,
                    std::nullopt,
                    {Kind::RangeRefused, 0,
                     "piece " + std::to_string(stretch + 1) + " holds no whole frame"}};
        chooser.emplace(*this, stretch);
        return {&*chooser, Take(), {}};
    }

private:
    struct Placed {
        ChosenFrame frame;
        std::size_t stretch;
    };

    class Stretch final : public FrameChooser {
    public:
        Stretch(FramePieces& walk, std::size_t stretch) : walk(walk), stretch(stretch) {}
        // The walk reads on only when asked, so that the frames the writer holds are still in
        // the source's buffer.
        std::optional<ChosenFrame> Next() override {
            if (!walk.ahead)
                walk.ahead = walk.Pull();
            if (!walk.ahead || walk.ahead->stretch != stretch)
                return std::nullopt;
            return walk.Take();
        }
        ClipHead Head(const ChosenFrame&) override { return {walk.infoFrame, {}}; }
        void Finish(ClipTally& clip) override {
            if (clip.infoFrame)
                DeclareFrameClipGap(clip, stretch == 0, stretch == walk.boundaries.size());
        }

    private:
        FramePieces& walk;
        std::size_t stretch;
    };

    ChosenFrame Take() {
        const ChosenFrame frame = ahead->frame;
        ahead.reset();
        return frame;
    }

    std::optional<Placed> Pull() {
        while (!walk.AtEnd()) {
            const WalkStep unit = walk.Step();
            if (!unit.IsAudio())
                continue;
            const std::int64_t first = frames++ * unit.frame.samplesPerFrame - offset;
            while (current < boundaries.size() && first >= boundaries[current])
                ++current;
            return Placed{{unit.start, unit.bytes, unit.frame, source.Refills()}, current};
        }
        return std::nullopt;
    }

    SourceFile& source;
    FrameWalker walk;
    const std::vector<std::int64_t>& boundaries;
    std::int64_t offset;
    bool infoFrame;
    std::optional<Placed> ahead; // the first frame of a later stretch, met by an earlier one
    std::int64_t frames = 0;
    std::size_t current = 0;
    std::optional<Stretch> chooser;
};

// Frames an exact stretch's walk begins before the frame that holds its first sample: far more
// than the bit reservoir (at most 511 bytes back) and the lead of a clip reach, and a multiple
// of 8 so that the walk's start keeps the count of frames before the stretch in step.
constexpr std::int64_t LeadFrames = 64;

// Where numbered frames lie, for the walks of the stretches in turn: each stretch's own walks
// pass where the next stretch's walk begins (LeadFrames lie well within a stretch's frames or
// the walk before them), so the source is not walked once more to find them. A frame they did
// not pass (the stretch before was refused) is found by walking on from the last frame passed.
class WalkStarts {
public:
    WalkStarts(SourceFile& source, std::int64_t audioEnd, std::vector<ExactWalkStart> starts)
        : source(source), audioEnd(audioEnd), starts(std::move(starts)),
          found(this->starts.size(), false) {
        found.front() = true;
    }

    void Passed(std::int64_t number, std::int64_t offset) {
        for (; next < starts.size() && starts[next].frame == number; ++next) {
            starts[next].offset = offset;
            found[next] = true;
        }
    }

    // Empty when the audio ends before the stretch's walk would begin.
    std::optional<ExactWalkStart> Of(std::size_t stretch) {
        if (found[stretch])
            return starts[stretch];
        std::size_t known = stretch;
        while (!found[known])
            --known;
        FrameWalker walk(source, starts[known].offset, audioEnd);
        for (std::int64_t number = starts[known].frame; !walk.AtEnd();) {
            const WalkStep unit = walk.Step();
            if (!unit.IsAudio())
                continue;
            if (number++ == starts[stretch].frame) {
                starts[stretch].offset = unit.start;
                found[stretch] = true;
                next = std::max(next, stretch + 1);
                return starts[stretch];
            }
        }
        return std::nullopt;
    }

private:
    SourceFile& source;
    std::int64_t audioEnd;
    std::vector<ExactWalkStart> starts;
    std::vector<bool> found;
    std::size_t next = 1;
};

std::vector<ExactWalkStart> ExactStarts(const StreamLayout& layout,
                                        const std::vector<std::int64_t>& boundaries) {
    const std::int32_t spf = layout.format ? layout.format->samplesPerFrame : 0;
    std::vector<ExactWalkStart> from(boundaries.size() + 1, {layout.FirstFrame(), 0, spf});
    if (spf > 0) {
        const std::int64_t offset = TimelineOffset(layout.gapless);
        for (std::size_t i = 1; i < from.size(); ++i) {
            const std::int64_t heard = (boundaries[i - 1] + offset) / spf;
            from[i].frame = std::max<std::int64_t>(heard - LeadFrames, 0) / 8 * 8;
        }
    }
    return from;
}

class ExactPieces final : public PieceChoosers {
public:
    ExactPieces(SourceFile& source, const StreamLayout& layout,
                const std::vector<std::int64_t>& boundaries, std::int64_t audioSamples)
        : source(source), layout(layout), boundaries(boundaries), audioSamples(audioSamples),
          starts(source, layout.audioEnd, ExactStarts(layout, boundaries)) {}

    PieceStart Begin(std::size_t stretch) override {
        chooser.reset();
        const std::optional<ExactWalkStart> walkStart = starts.Of(stretch);
        if (!walkStart)
            return {nullptr,
                    std::nullopt,
                    {Kind::RangeRefused, 0,
                     "piece " + std::to_string(stretch + 1) + " lies past the end of the audio"}};
        const FramePassed passed = [this](std::int64_t number, std::int64_t at) {
            starts.Passed(number, at);
        };
        std::optional<ChosenFrame> first;
        try {
            chooser = ChooseExactFrom(
                source, layout, *walkStart, stretch == 0 ? 0 : boundaries[stretch - 1],
                stretch < boundaries.size() ? boundaries[stretch] : audioSamples, passed);
            first = chooser->Next();
        } catch (const CutRefused& refused) {
            chooser.reset();
            return {nullptr, std::nullopt, RefusalOf(refused)};
        }
        if (!first) {
            chooser.reset();
            return {nullptr, std::nullopt, {Kind::NoAudio, 0, {}}};
        }
        return {chooser.get(), first, {}};
    }

private:
    SourceFile& source;
    const StreamLayout& layout;
    const std::vector<std::int64_t>& boundaries;
    std::int64_t audioSamples;
    WalkStarts starts;
    std::unique_ptr<FrameChooser> chooser;
};

} // namespace

std::unique_ptr<PieceChoosers> ChoosePieces(SourceFile& source, const StreamLayout& layout,
                                            const std::vector<std::int64_t>& boundaries,
                                            std::int64_t audioSamples, ClipMode mode) {
    if (mode == ClipMode::Exact)
        return std::make_unique<ExactPieces>(source, layout, boundaries, audioSamples);
    return std::make_unique<FramePieces>(source, layout, boundaries, mode);
}

} // namespace snipora
