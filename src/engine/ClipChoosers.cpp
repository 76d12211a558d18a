/*
 * Provides the two FrameChooser rules that decide which source frames a clip copies.
 * MillisecondRule skips frames by their summed durations, then copies frames until the span is
 * covered. It gives up at the first change of bitrate when an information frame has to be added.
 * ExactRule follows an ExactPlan through CheckedFrames, adds the plan's made frames in Head, and
 * works out delay, padding and sample count in Finish. ChooseExactFrom starts the plan at a known
 * frame: sample positions are shifted down by that frame's first sample and the shift is added
 * back in Finish.
 */
#include "engine/ClipChoosers.h"

#include "engine/CheckedFrames.h"
#include "engine/CutRefused.h"
#include "engine/ExactCut.h"
#include "engine/FrameWalker.h"
#include "engine/ReservoirFrame.h"
#include "engine/XingFrame.h"

#include <algorithm>
#include <limits>

namespace snipora {

namespace {

// The next audio frame of a walk, stepping over everything that is never copied.
std::optional<ChosenFrame> NextAudio(SourceFile& source, FrameWalker& walk) {
    // Units that are not audio, such as tags or the information frame, are passed over.
    while (!walk.AtEnd()) {
        const WalkStep unit = walk.Step();
        if (unit.IsAudio())
            return ChosenFrame{unit.start, unit.bytes, unit.frame, source.Refills()};
    }
    return std::nullopt;
}

// The window's rule: skip frames while the start lies beyond the time they add up to, then
// copy the fewest whole frames that last the span.
class MillisecondRule final : public FrameChooser {
public:
    MillisecondRule(SourceFile& source, const StreamLayout& layout, const ClipRequest& request)
        : source(source), walk(source, layout.FirstFrame(), layout.audioEnd),
          span(request.end ? static_cast<double>(request.end->value - request.start.value)
                           : std::numeric_limits<double>::infinity()),
          infoFrame(request.mode == ClipMode::InfoFrame),
          infoFrameWhenVbr(request.infoFrameWhenVbr) {
        const double start = static_cast<double>(request.start.value);
        double total = 0.0;
        // With 26.12 ms frames and a start of 100 ms, four frames are skipped (total 104.48), and
        // the clip begins with the fifth.
        while (!walk.AtEnd() && start > total) {
            const WalkStep unit = walk.Step();
            // Stays true only while no audio frame has been skipped, which DeclareFrameClipGap
            // needs.
            fromFirstFrame = fromFirstFrame && !unit.IsAudio();
            total += unit.frame.duration;
        }
        // A start past the end is refused only when open-ended and audio is required; otherwise
        // Next simply finds the walk at its end.
        if (start > total && !request.end && request.audioRequired)
            throw CutRefused(CutRefused::Why::Usage,
                             "the start (" + std::to_string(request.start.value) +
                                 " ms) is past the playing time (" +
                                 std::to_string(static_cast<std::int64_t>(total)) + " ms)");
    }

    // Whether frames whose bitrates differ are chosen is known only when one is met, and the
    // information frame goes first: the clip is begun without one and given up at the first frame
    // whose bitrate differs, for the job to write it again with one. A source of one bitrate is
    // read once.
    std::optional<ChosenFrame> Next() override {
        // With a span of 50 ms and 26.12 ms frames, two frames are given (52.24 ms), the fewest
        // that last the span.
        std::optional<ChosenFrame> frame = Within(walk, copied);
        // A firstBitrate of 0 means no frame has been given yet.
        if (frame && firstBitrate == 0)
            firstBitrate = frame->header.bitrate;
        else if (frame && !infoFrame && infoFrameWhenVbr && frame->header.bitrate != firstBitrate) {
            needsInfoFrame = true;
            return std::nullopt;
        }
        return frame;
    }

    // This rule makes no frames; it asks only whether an information frame leads the clip.
    ClipHead Head(const ChosenFrame&) override { return {infoFrame, {}}; }

    bool NeedsInfoFrame() const override { return needsInfoFrame; }

    void Finish(ClipTally& clip) override {
        // No gap is declared without an information frame, or for a clip that was given up.
        if (!clip.infoFrame || needsInfoFrame)
            return;
        bool toLastFrame = true;
        // Walks on past the clip: toLastFrame stays true only if no audio frame follows it.
        while (toLastFrame && !walk.AtEnd())
            toLastFrame = !walk.Step().IsAudio();
        DeclareFrameClipGap(clip, fromFirstFrame, toLastFrame);
    }

private:
    std::optional<ChosenFrame> Within(FrameWalker& from, double& spent) {
        // With no end, span is infinite, so frames are given until the walk ends.
        if (!(span > spent))
            return std::nullopt;
        std::optional<ChosenFrame> frame = NextAudio(source, from);
        if (frame)
            spent += frame->header.duration;
        return frame;
    }

    SourceFile& source;
    FrameWalker walk;
    double span;
    double copied = 0.0;
    bool fromFirstFrame = true;
    bool infoFrame;
    bool infoFrameWhenVbr;
    std::int32_t firstBitrate = 0;
    bool needsInfoFrame = false;
};

// The exact planner's frames, and the declared gap of the clip they make.
class ExactRule final : public FrameChooser {
public:
    ExactRule(SourceFile& source, const StreamLayout& layout, std::int64_t walkFrom, CutPoint start,
              std::optional<CutPoint> end, std::int64_t shift, FrameNumbering numbering)
        : exact(PlanExactCut(source, walkFrom, layout.audioEnd, layout.gapless, start, end,
                             numbering)),
          frames(source, exact.firstOffset, layout.audioEnd,
                 {numbering.first + exact.firstFrame, std::move(numbering.passed)}),
          source(source), shift(shift) {}

    std::optional<ChosenFrame> Next() override {
        // Stops after the plan's frame count, even when more frames follow.
        if (given == exact.frameCount)
            return std::nullopt;
        const std::optional<CheckedFrame> frame = frames.Next();
        if (!frame)
            return std::nullopt;
        ++given;
        return ChosenFrame{frame->offset, frame->bytes, frame->info, source.Refills()};
    }

    ClipHead Head(const ChosenFrame& first) override {
        ClipHead head{true, {}};
        // All but the last made frame carry an empty reservoir; the last, which sits right before
        // the first copied frame, carries the plan's reservoir. Each is built from the first
        // copied frame's bytes.
        if (exact.madeFrames > 0) {
            for (std::int64_t made = 1; made < exact.madeFrames; ++made)
                head.madeFrames.push_back(BuildReservoirFrame(first.bytes, {}));
            head.madeFrames.push_back(BuildReservoirFrame(first.bytes, exact.reservoir));
        }
        return head;
    }

    void Finish(ClipTally& clip) override {
        // shift restores source sample numbers when the plan was started at a later frame.
        clip.startSample = exact.startSample + shift;
        clip.inStep = exact.inStep;
        clip.ffmpegLeadIn = exact.ffmpegLeadIn;
        // The decoded samples of the clip, counted from its first frame.
        const std::int64_t clipSamples = clip.Frames() * exact.samplesPerFrame;
        // Made frames stand in for the frames just before firstFrame: with firstFrame 10, 1 made
        // frame and 1152 samples per frame, the clip starts at source sample 10368.
        const std::int64_t clipStart =
            (exact.firstFrame - exact.madeFrames) * exact.samplesPerFrame;
        const std::int64_t endInClip =
            std::min(exact.endSample + exact.sourceOffset - clipStart, clipSamples);
        const std::int64_t startInClip = exact.delay + DecoderDelay;
        if (endInClip <= startInClip)
            throw CutRefused(CutRefused::Why::Usage, "the range holds no sample of the audio");
        clip.delay = exact.delay;
        // Padding counts the decoded samples after the end; the decoder delay shifts every
        // position by DecoderDelay.
        clip.padding = static_cast<std::int32_t>(clipSamples + DecoderDelay - endInClip);
        clip.samples = endInClip - startInClip;
    }

private:
    ExactPlan exact;
    CheckedFrames frames;
    SourceFile& source;
    std::int64_t shift;
    std::int64_t given = 0;
};

} // namespace

std::unique_ptr<FrameChooser> ChooseClipFrames(SourceFile& source, const StreamLayout& layout,
                                               const ClipRequest& request) {
    if (request.mode == ClipMode::Exact)
        return std::make_unique<ExactRule>(source, layout, layout.FirstFrame(), request.start,
                                           request.end, 0, FrameNumbering{});
    return std::make_unique<MillisecondRule>(source, layout, request);
}

std::unique_ptr<FrameChooser> ChooseExactFrom(SourceFile& source, const StreamLayout& layout,
                                              ExactWalkStart from, std::int64_t startSample,
                                              std::int64_t endSample, const FramePassed& passed) {
    // Starting from frame 100 with 1152 samples per frame, the shift is 115200, so samples 200000
    // to 300000 become 84800 to 184800 for the plan.
    const std::int64_t shift = from.frame * from.samplesPerFrame;
    return std::make_unique<ExactRule>(
        source, layout, from.offset, CutPoint{startSample - shift, true},
        CutPoint{endSample - shift, true}, shift, FrameNumbering{from.frame, passed});
}

} // namespace snipora
