#include "engine/PiecePlans.h"

#include "engine/FrameWalker.h"
#include "engine/PlanBuilder.h"
#include "engine/StreamLayout.h"
#include "engine/XingFrame.h"

#include <algorithm>
#include <string>

namespace snipora {

namespace {

using Kind = FileFailure::Kind;

struct Walked {
    std::int64_t frames = 0;
    std::int32_t rate = 0;
    std::int32_t samplesPerFrame = 0;
};

// Where the gapless timeline starts among the decoded samples, as the exact planner counts it.
std::int64_t TimelineOffset(const GaplessInfo& gap) {
    return gap.DeclaresGap() ? gap.Delay() + DecoderDelay : 0;
}

std::int64_t PlayedSamples(std::int64_t frames, std::int32_t samplesPerFrame,
                           const GaplessInfo& gap) {
    const std::int64_t decoded = frames * samplesPerFrame;
    return std::max<std::int64_t>(decoded - (gap.DeclaresGap() ? gap.Delay() + gap.Padding() : 0),
                                  0);
}

// A piece written while it was planned keeps its figures; the memory of where its frames lay
// goes to the next piece.
void ReleaseWritten(ClipPlan& plan) {
    plan.marks = {};
    plan.runs = {};
}

void PlanFramePieces(SourceFile& source, const StreamStart& start, std::int64_t audioEnd,
                     const std::vector<std::int64_t>& boundaries, ClipMode mode,
                     std::vector<ClipPlan>& plans, PieceSink* sink) {
    std::vector<PlanBuilder> builders;
    builders.reserve(plans.size());
    for (ClipPlan& plan : plans) {
        plan.infoFrame = mode == ClipMode::InfoFrame;
        builders.emplace_back(plan, plan.infoFrame);
    }
    const auto finish = [&](std::size_t i) {
        if (plans[i].infoFrame)
            DeclareFrameClipGap(plans[i], i == 0, i + 1 == plans.size());
        if (sink) {
            sink->End(i, plans[i]);
            ReleaseWritten(plans[i]);
        }
    };
    const std::int64_t offset = TimelineOffset(plans.front().source);
    FrameWalker walk(source, start.FirstFrame(), audioEnd);
    std::int64_t frame = 0;
    std::size_t current = 0;
    bool begun = false;
    while (!walk.AtEnd()) {
        const StreamUnit unit = walk.StepFrame();
        if (unit.length == 0)
            continue;
        const FrameInfo& info = unit.frame;
        const std::int64_t first = frame++ * info.samplesPerFrame - offset;
        std::size_t piece = current;
        while (piece < boundaries.size() && first >= boundaries[piece])
            ++piece;
        const bool newPiece = !begun || piece != current;
        if (newPiece && begun)
            finish(current);
        begun = true;
        current = piece;
        builders[piece].Copied(unit.start, unit.bytes, info);
        if (sink) {
            if (newPiece)
                sink->Begin(piece, plans[piece]);
            sink->Frame(unit.bytes, unit.length);
        }
    }
    if (begun)
        finish(current);
    for (std::size_t i = 0; i < plans.size(); ++i)
        if (plans[i].copiedFrames == 0)
            plans[i].refused = {Kind::RangeRefused, 0,
                                "piece " + std::to_string(i + 1) + " holds no whole frame"};
}

// Frames an exact piece's walk begins before the frame that holds its first sample: far more
// than the bit reservoir (at most 511 bytes back) and the lead of a plan reach, and a multiple
// of 8 so that the walk's start keeps the count of frames before the piece in step.
constexpr std::int64_t LeadFrames = 64;

// Where numbered frames lie, for the walks of the pieces in turn: each piece's own walks pass
// where the next piece's walk begins (LeadFrames lie well within a piece's frames or the walk
// before them), so the source is not walked once more to find them. A frame they did not pass
// (the piece before was refused) is found by walking on from the last frame passed.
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

    // Empty when the audio ends before the piece's walk would begin.
    std::optional<ExactWalkStart> Of(std::size_t piece) {
        if (found[piece])
            return starts[piece];
        std::size_t known = piece;
        while (!found[known])
            --known;
        FrameWalker walk(source, starts[known].offset, audioEnd);
        for (std::int64_t number = starts[known].frame; !walk.AtEnd();) {
            const StreamUnit unit = walk.StepFrame();
            if (unit.length == 0)
                continue;
            if (number++ == starts[piece].frame) {
                starts[piece].offset = unit.start;
                found[piece] = true;
                next = std::max(next, piece + 1);
                return starts[piece];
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

void PlanExactPieces(SourceFile& source, const StreamStart& start, std::int64_t audioEnd,
                     const std::vector<std::int64_t>& boundaries, std::int64_t audioSamples,
                     std::vector<ClipPlan>& plans, PieceSink* sink) {
    const GaplessInfo gap = ReadGaplessInfo(source, start.FirstFrame());
    const std::int64_t offset = TimelineOffset(gap);
    const std::optional<FrameInfo> format = ReadFrameHeader(start.header.data());
    const std::int32_t spf = format ? format->samplesPerFrame : 0;
    std::vector<ExactWalkStart> from(plans.size(), {start.FirstFrame(), 0, spf});
    if (spf > 0) {
        for (std::size_t i = 1; i < plans.size(); ++i) {
            const std::int64_t heard = (boundaries[i - 1] + offset) / spf;
            from[i].frame = std::max<std::int64_t>(heard - LeadFrames, 0) / 8 * 8;
        }
    }
    WalkStarts starts(source, audioEnd, std::move(from));
    const FramePassed passed = [&starts](std::int64_t number, std::int64_t at) {
        starts.Passed(number, at);
    };
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const std::optional<ExactWalkStart> walkStart = starts.Of(i);
        if (!walkStart) {
            plans[i].refused = {Kind::RangeRefused, 0,
                                "piece " + std::to_string(i + 1) +
                                    " lies past the end of the audio"};
            continue;
        }
        plans[i] = PlanExactFrom(source, audioEnd, gap, *walkStart, i == 0 ? 0 : boundaries[i - 1],
                                 i < boundaries.size() ? boundaries[i] : audioSamples, passed);
        if (plans[i].refused)
            continue;
        if (sink) {
            sink->Begin(i, plans[i]);
            for (const FrameRun& run : plans[i].runs)
                sink->Frame(source.Bytes(run.offset, static_cast<std::size_t>(run.length)),
                            static_cast<std::int32_t>(run.length));
        }
        const ChosenFrame toSink = [sink](const std::uint8_t* bytes, std::int32_t length) {
            sink->Frame(bytes, length);
        };
        if (!FinishPlan(plans[i], sink ? toSink : ChosenFrame{}) && sink) {
            sink->End(i, plans[i]);
            ReleaseWritten(plans[i]);
        }
    }
}

} // namespace

GaplessLength MeasureGapless(SourceFile& source) {
    const StreamStart start = FindFirstFrame(source);
    if (!start.isMp3)
        return {};
    const GaplessInfo gap = ReadGaplessInfo(source, start.FirstFrame());
    const std::optional<FrameInfo> format = ReadFrameHeader(start.header.data());
    if (!format)
        return {};
    const std::int64_t audioEnd = AudioEnd(source.Size(), FindTrailingTags(source));
    // The declared count holds only while the stream is as long as the information frame says:
    // a file cut short would otherwise get pieces past the end of its audio.
    if (gap.xing && gap.xing->frames && gap.xing->bytes &&
        *gap.xing->bytes == audioEnd - start.FirstFrame())
        return {PlayedSamples(*gap.xing->frames, format->samplesPerFrame, gap), format->sampleRate,
                true};
    std::int64_t frames = 0;
    FrameWalker walk(source, start.FirstFrame(), audioEnd);
    while (!walk.AtEnd())
        frames += walk.StepFrame().length > 0 ? 1 : 0;
    return {PlayedSamples(frames, format->samplesPerFrame, gap), format->sampleRate, true};
}

std::vector<ClipPlan> PlanPieces(SourceFile& source, const std::vector<std::int64_t>& boundaries,
                                 std::int64_t audioSamples, ClipMode mode, PieceSink* sink) {
    std::vector<ClipPlan> plans(boundaries.size() + 1);
    const StreamStart start = FindFirstFrame(source);
    if (!start.isMp3) {
        for (ClipPlan& plan : plans)
            plan.refused.kind = Kind::NotMp3;
        return plans;
    }
    const std::int64_t audioEnd = AudioEnd(source.Size(), FindTrailingTags(source));
    if (mode == ClipMode::Exact) {
        PlanExactPieces(source, start, audioEnd, boundaries, audioSamples, plans, sink);
        return plans;
    }
    const GaplessInfo gap = ReadGaplessInfo(source, start.FirstFrame());
    for (ClipPlan& plan : plans)
        plan.source = gap;
    PlanFramePieces(source, start, audioEnd, boundaries, mode, plans, sink);
    return plans;
}

} // namespace snipora
