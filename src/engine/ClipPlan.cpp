/*
 * Plans a clip of an MP3 source in two stages. PlanClip, or PlanExactFrom for a walk that begins
 * mid-source, walks only to the first copied frame and leaves in plan.rest a RestOfWalk holding
 * the walker and running totals. FinishPlan, or the writer, later runs that rest, which copies the
 * remaining frames under the same rule and sets the declared delay, padding and sample count.
 * Frames and InfoFrame requests follow the millisecond frame rule, and Exact requests follow the
 * exact planner. A CutRefused from either stage becomes the plan's refusal.
 */
#include "engine/ClipPlan.h"

#include "engine/CheckedFrames.h"
#include "engine/CutRefused.h"
#include "engine/ExactCut.h"
#include "engine/FrameWalker.h"
#include "engine/PlanBuilder.h"
#include "engine/ReservoirFrame.h"
#include "engine/StreamLayout.h"

#include <algorithm>
#include <limits>

namespace snipora {

namespace {

using Kind = FileFailure::Kind;

// Copies the frames the walk meets while the span is not yet covered, at most atMost of them.
void CopyWhileShort(FrameWalker& walk, double span, double& copied, PlanBuilder& builder,
                    const ChosenFrame& chosen, std::int64_t atMost) {
    // Units of length zero are stepped over without counting toward atMost or the span. The test
    // is span > copied, so the frame that reaches or passes the span is still copied.
    for (std::int64_t taken = 0; taken < atMost && !walk.AtEnd() && span > copied;) {
        const StreamUnit unit = walk.StepFrame();
        if (unit.length == 0)
            continue;
        builder.Copied(unit.start, unit.bytes, unit.frame);
        if (chosen)
            chosen(unit.bytes, unit.length);
        copied += unit.frame.duration;
        ++taken;
    }
}

// The frame rule after the first copied frame.
class FrameCutRest final : public RestOfWalk {
public:
    FrameCutRest(FrameWalker walk, double span, double copied, bool fromFirstFrame,
                 bool infoFrameWhenVbr, bool seekMarks)
        : walk(walk), span(span), copied(copied), fromFirstFrame(fromFirstFrame),
          infoFrameWhenVbr(infoFrameWhenVbr), seekMarks(seekMarks) {}

    void Finish(ClipPlan& plan, const ChosenFrame& chosen) override {
        PlanBuilder builder(plan, seekMarks);
        CopyWhileShort(walk, span, copied, builder, chosen,
                       std::numeric_limits<std::int64_t>::max());
        // Whether a VBR clip needs an information frame is known only once every frame is copied.
        // Without one, nothing declares a gap and delay and padding are left as they are.
        plan.infoFrame = plan.infoFrame || (infoFrameWhenVbr && !plan.sameBitrate);
        if (!plan.infoFrame)
            return;
        // The clip ends with the source's last frame only when every unit left before audioEnd has
        // length zero.
        bool toLastFrame = true;
        while (toLastFrame && !walk.AtEnd())
            toLastFrame = walk.StepFrame().length == 0;
        DeclareFrameClipGap(plan, fromFirstFrame, toLastFrame);
    }

private:
    FrameWalker walk;
    double span;
    double copied;
    bool fromFirstFrame;
    bool infoFrameWhenVbr;
    bool seekMarks;
};

// The frame rule of the window's writer: skip frames while the start lies beyond the time they
// add up to, then copy the fewest whole frames that last the span. Whether a clip whose
// bitrates differ needs an information frame is known only at its end, and the frame goes
// first: such a plan is finished here.
void PlanFrameCut(SourceFile& source, std::int64_t firstFrame, std::int64_t audioEnd,
                  const ClipRequest& request, ClipPlan& plan) {
    FrameWalker walk(source, firstFrame, audioEnd);
    const double start = static_cast<double>(request.start.value);
    bool fromFirstFrame = true;
    double total = 0.0;
    // With 1152-sample frames at 44100 Hz (about 26.12 ms each) and a 100 ms start, the totals run
    // 26.1, 52.2, 78.4, 104.5. Four frames are skipped and copying begins with the fifth. A
    // negative start skips nothing.
    while (!walk.AtEnd() && start > total) {
        const StreamUnit unit = walk.StepFrame();
        fromFirstFrame = fromFirstFrame && unit.length == 0;
        total += unit.frame.duration;
    }
    // Only an open-ended request is refused here. With an end given, nothing is copied and
    // PlanClip reports NoAudio when audio is required.
    if (start > total && !request.end && request.audioRequired) {
        plan.refused = {Kind::RangeRefused, 0,
                        "the start (" + std::to_string(request.start.value) +
                            " ms) is past the playing time (" +
                            std::to_string(static_cast<std::int64_t>(total)) + " ms)"};
        return;
    }
    // For the 100 ms start and a 300 ms end, the span is 200 ms. After seven frames 182.9 ms is
    // covered, so an eighth is copied and brings the total to 209 ms.
    const double span = request.end ? static_cast<double>(request.end->value - request.start.value)
                                    : std::numeric_limits<double>::infinity();
    double copied = 0.0;
    const bool seekMarks = request.mode == ClipMode::InfoFrame || request.infoFrameWhenVbr;
    PlanBuilder builder(plan, seekMarks);
    CopyWhileShort(walk, span, copied, builder, {}, 1);
    plan.infoFrame = plan.copiedFrames > 0 && request.mode == ClipMode::InfoFrame;
    plan.rest = std::make_shared<FrameCutRest>(walk, span, copied, fromFirstFrame,
                                               request.infoFrameWhenVbr, seekMarks);
    // The writer places an information frame's placeholder only when plan.infoFrame is already
    // set. So a frame that depends on VBR forces the whole walk now, before anything is written,
    // and leaves plan.rest empty.
    if (request.infoFrameWhenVbr)
        FinishPlan(plan, {});
}

// The exact planner's frames after the first, and the declared gap of the clip they make.
class ExactCutRest final : public RestOfWalk {
public:
    ExactCutRest(CheckedFrames frames, ExactPlan exact) : frames(frames), exact(std::move(exact)) {}

    void Finish(ClipPlan& plan, const ChosenFrame& chosen) override {
        PlanBuilder builder(plan, true);
        // Resumes after the frames copied during planning. If the checked frames run out early,
        // the clip is shorter, and endInClip is capped by clipSamples.
        for (std::int64_t i = plan.copiedFrames; i < exact.frameCount; ++i) {
            const std::optional<CheckedFrame> frame = frames.Next();
            if (!frame)
                break;
            builder.Copied(frame->offset, frame->bytes, frame->info);
            if (chosen)
                chosen(frame->bytes, frame->info.length);
        }
        // The decoded samples of the clip, counted from its first frame.
        const std::int64_t clipSamples = plan.Frames() * exact.samplesPerFrame;
        // Take 10 frames of 1152 samples, firstFrame 20 and 2 made frames. Then clipSamples is
        // 11520 and clipStart is 18 × 1152 = 20736. An endSample plus sourceOffset of 30000 gives
        // endInClip = min(9264, 11520) = 9264.
        const std::int64_t clipStart =
            (exact.firstFrame - exact.madeFrames) * exact.samplesPerFrame;
        const std::int64_t endInClip =
            std::min(exact.endSample + exact.sourceOffset - clipStart, clipSamples);
        const std::int64_t startInClip = exact.delay + DecoderDelay;
        if (endInClip <= startInClip)
            throw CutRefused(CutRefused::Why::Usage, "the range holds no sample of the audio");
        // These keep samples equal to Frames × samplesPerFrame − delay − padding, as
        // DeclareFrameClipGap does. In the example, padding is 2256 + DecoderDelay.
        plan.delay = exact.delay;
        plan.padding = static_cast<std::int32_t>(clipSamples + DecoderDelay - endInClip);
        plan.samples = endInClip - startInClip;
    }

private:
    CheckedFrames frames;
    ExactPlan exact;
};

void PlanExactCut(SourceFile& source, std::int64_t firstFrame, std::int64_t audioEnd,
                  const ClipRequest& request, ClipPlan& plan,
                  const FrameNumbering& numbering = {}) {
    ExactPlan exact = PlanExactCut(source, firstFrame, audioEnd, plan.source, request.start,
                                   request.end, numbering);
    PlanBuilder builder(plan, true);
    CheckedFrames frames(source, exact.firstOffset, audioEnd,
                         {numbering.first + exact.firstFrame, numbering.passed});
    if (exact.frameCount > 0) {
        if (const std::optional<CheckedFrame> frame = frames.Next()) {
            // Made frames are built from the first copied frame's bytes, and only once it has been
            // read. The one just before it carries exact.reservoir, and the others carry an empty
            // one.
            if (exact.madeFrames > 0) {
                for (std::int64_t made = 1; made < exact.madeFrames; ++made)
                    builder.Made(BuildReservoirFrame(frame->bytes, {}));
                builder.Made(BuildReservoirFrame(frame->bytes, exact.reservoir));
            }
            builder.Copied(frame->offset, frame->bytes, frame->info);
        }
    }
    plan.infoFrame = true;
    plan.startSample = exact.startSample;
    plan.inStep = exact.inStep;
    plan.ffmpegLeadIn = exact.ffmpegLeadIn;
    plan.rest = std::make_shared<ExactCutRest>(frames, std::move(exact));
}

// Planner failures as the plan's refusal.
template <typename Plan> void Refusing(ClipPlan& plan, Plan planIt) {
    try {
        planIt();
    } catch (const CutRefused& refused) {
        plan.refused = RefusalOf(refused);
    }
}

} // namespace

void DeclareFrameClipGap(ClipPlan& plan, bool fromFirstFrame, bool toLastFrame) {
    const bool declared = plan.source.DeclaresGap();
    // Take a source that declares a gap, cut from its first frame but not to its last. It keeps
    // the source's delay and takes DecoderDelay as padding, so 8 frames of 1152 play 9216 − delay
    // − DecoderDelay samples, at least zero.
    plan.delay = fromFirstFrame && declared ? plan.source.Delay() : 0;
    plan.padding = toLastFrame && declared ? plan.source.Padding() : DecoderDelay;
    plan.samples =
        std::max<std::int64_t>(plan.Frames() * plan.samplesPerFrame - plan.delay - plan.padding, 0);
}

FileFailure RefusalOf(const CutRefused& refused) {
    return {refused.why == CutRefused::Why::Usage ? Kind::RangeRefused : Kind::StreamRefused, 0,
            refused.what()};
}

FileFailure FinishPlan(ClipPlan& plan, const ChosenFrame& chosen) {
    // Moving the rest out first leaves plan.rest empty during Finish. A second call then finishes
    // nothing and returns the refusal already held.
    const std::shared_ptr<RestOfWalk> rest = std::move(plan.rest);
    if (rest)
        Refusing(plan, [&] { rest->Finish(plan, chosen); });
    return plan.refused;
}

ClipPlan PlanExactFrom(SourceFile& source, std::int64_t audioEnd, const GaplessInfo& gap,
                       ExactWalkStart from, std::int64_t startSample, std::int64_t endSample,
                       const FramePassed& passed) {
    ClipPlan plan;
    plan.source = gap;
    // With from.frame 800 and 1152 samples per frame, the shift is 921600. Sample 1000000 is then
    // planned as 78400, and startSample is shifted back afterwards.
    const std::int64_t shift = from.frame * from.samplesPerFrame;
    ClipRequest request;
    request.mode = ClipMode::Exact;
    request.start = {startSample - shift, true};
    request.end = CutPoint{endSample - shift, true};
    Refusing(plan, [&] {
        PlanExactCut(source, from.offset, audioEnd, request, plan, {from.frame, passed});
    });
    plan.startSample += shift;
    if (!plan.refused && plan.copiedFrames == 0)
        plan.refused.kind = Kind::NoAudio;
    return plan;
}

ClipPlan PlanClip(SourceFile& source, const ClipRequest& request) {
    ClipPlan plan;
    const StreamStart start = FindFirstFrame(source);
    if (!start.isMp3) {
        plan.refused.kind = Kind::NotMp3;
        return plan;
    }
    const std::int64_t audioEnd = AudioEnd(source.Size(), FindTrailingTags(source));
    plan.source = ReadGaplessInfo(source, start.FirstFrame());
    Refusing(plan, [&] {
        if (request.mode == ClipMode::Exact)
            PlanExactCut(source, start.FirstFrame(), audioEnd, request, plan);
        else
            PlanFrameCut(source, start.FirstFrame(), audioEnd, request, plan);
    });
    if (plan.refused.kind == Kind::None && plan.copiedFrames == 0 && request.audioRequired)
        plan.refused.kind = Kind::NoAudio;
    return plan;
}

} // namespace snipora
