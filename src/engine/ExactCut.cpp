#include "engine/ExactCut.h"

#include "engine/CheckedFrames.h"
#include "engine/SideInfo.h"

#include <algorithm>
#include <deque>

namespace snipora {

namespace {

struct FrameFacts {
    std::int64_t offset = 0;
    std::int32_t length = 0;
    ReservoirUse reservoir;
    bool crc = false;
};

FrameFacts FactsOf(const CheckedFrame& frame) {
    return {frame.offset, frame.info.length, ReadReservoirUse(frame.info, frame.bytes),
            HasCrc(frame.bytes)};
}

// How far back a frame's side information can point.
std::int32_t MaxMainDataBegin(const FrameHeader& frame) {
    return frame.version == MpegVersion::Mpeg1 ? 511 : 255;
}

// A granule's output leans on the granule before it (the transform's overlap) and the synthesis
// filter's history reaches into the one before that: two granules must decode as they do in the
// source before the first heard one. MPEG-1 frames hold two granules, the others one.
std::int64_t SettledFrames(const FrameHeader& frame) {
    return frame.version == MpegVersion::Mpeg1 ? 1 : 2;
}

// libmpg123 does not decode the frames of a clip that lie more than this many frames before
// the first one it plays (its MPG123_PREFRAMES), and so never takes their bytes into its bit
// reservoir.
constexpr std::int64_t MaxLeadFrames = 4;

// Frames remembered behind the walk; a clip that needs to begin further back than this could
// not declare its delay anyway.
constexpr std::size_t MaxLookback = 1024;

[[noreturn]] void CannotDeclare(std::int64_t samples) {
    throw CutRefused(CutRefused::Why::Usage,
                     "the clip would have to begin " + std::to_string(samples) +
                         " samples before --start, for the bit reservoir its first frames draw "
                         "on, and an information frame declares at most " +
                         std::to_string(MaxDeclaredSamples) +
                         "; choose a start a little earlier or later, or cut without --exact");
}

class Planner {
public:
    Planner(SourceFile& source, std::int64_t firstFrame, std::int64_t audioEnd,
            const GaplessInfo& gap, FrameNumbering numbering)
        : source(source), frames(source, firstFrame, audioEnd, std::move(numbering)), gap(gap) {}

    ExactPlan Plan(CutPoint start, std::optional<CutPoint> end);

private:
    std::int64_t PlayEnd(std::int64_t decodedSamples) const;
    std::int32_t FfmpegLeadIn() const;
    void WalkPast(std::int64_t heard, std::int64_t settled);
    std::int64_t EndSample(std::optional<CutPoint> end);
    std::int64_t FirstFrameToCopy(std::int64_t settled, std::int64_t lastHeard) const;
    bool InStep(std::int64_t decodedBefore, std::int64_t heard) const;
    bool KnownInStep(std::int64_t decodedBefore, std::int64_t heard) const;
    bool ReservoirIntact(std::int64_t first, std::int64_t settled, std::int64_t lastHeard) const;
    std::int64_t MadeFrames(std::int64_t copiedBefore, std::int64_t heard,
                            std::int64_t samplesBefore) const;
    std::vector<std::uint8_t> ReservoirBefore(std::int64_t settled, std::int64_t lastHeard);
    const FrameFacts& Facts(std::int64_t frame) const {
        return recent[static_cast<std::size_t>(frame - recentFirst)];
    }

    SourceFile& source;
    CheckedFrames frames;
    const GaplessInfo& gap;
    FrameHeader format;
    ExactPlan plan;
    std::deque<FrameFacts> recent;
    std::int64_t recentFirst = 0; // the frame number of recent.front()
    std::int64_t walked = 0;      // frames seen so far
    bool ended = false;
};

ExactPlan Planner::Plan(CutPoint start, std::optional<CutPoint> end) {
    const std::optional<CheckedFrame> first = frames.Next();
    if (!first)
        throw CutRefused(CutRefused::Why::Stream, "the stream holds no audio frame");
    format = first->info;
    if (format.layer != 3)
        throw CutRefused(CutRefused::Why::Usage,
                         "--exact cuts Layer III streams only; this one is Layer " +
                             std::to_string(format.layer));
    plan.sampleRate = format.sampleRate;
    plan.samplesPerFrame = format.samplesPerFrame;
    plan.sourceOffset = gap.DeclaresGap() ? gap.Delay() + DecoderDelay : 0;
    plan.startSample = std::max<std::int64_t>(start.ToSample(plan.sampleRate), 0);

    const std::int64_t spf = format.samplesPerFrame;
    const std::int64_t rawStart = plan.startSample + plan.sourceOffset;
    const std::int64_t heard = rawStart / spf;
    const std::int64_t settled = std::max<std::int64_t>(heard - SettledFrames(format), 0);
    recent.push_back(FactsOf(*first));
    walked = 1;
    WalkPast(heard, settled);
    if (heard >= walked)
        throw CutRefused(CutRefused::Why::Usage, "--start lies past the end of the audio");

    plan.endSample = EndSample(end);
    if (plan.endSample <= plan.startSample)
        throw CutRefused(CutRefused::Why::Usage,
                         "the range is empty: it ends at sample " + std::to_string(plan.endSample) +
                             ", not after its start at sample " + std::to_string(plan.startSample));
    const std::int64_t lastHeard = (plan.endSample + plan.sourceOffset - 1) / spf;

    const std::int64_t whole = FirstFrameToCopy(settled, lastHeard);
    const std::int64_t wholeDelay = rawStart - whole * spf - DecoderDelay;
    if (wholeDelay >= 0 && wholeDelay <= MaxDeclaredSamples && heard - whole <= MaxLeadFrames &&
        (whole == 0 || InStep(heard - whole, heard)) &&
        ReservoirIntact(whole, settled, lastHeard)) {
        plan.firstFrame = whole;
    } else {
        plan.firstFrame = settled;
        plan.reservoir = ReservoirBefore(settled, lastHeard);
        plan.madeFrames = MadeFrames(heard - settled, heard, rawStart - settled * spf);
    }
    plan.inStep = KnownInStep(heard - plan.firstFrame + plan.madeFrames, heard);
    plan.firstOffset = Facts(plan.firstFrame).offset;
    plan.frameCount = lastHeard - plan.firstFrame + 1;
    const std::int64_t delay = rawStart - (plan.firstFrame - plan.madeFrames) * spf - DecoderDelay;
    if (delay > MaxDeclaredSamples)
        CannotDeclare(delay);
    plan.delay = static_cast<std::int32_t>(delay);
    plan.ffmpegLeadIn = FfmpegLeadIn();
    return plan;
}

std::int32_t Planner::FfmpegLeadIn() const {
    const std::int64_t spf = format.samplesPerFrame;
    const std::int64_t clipStart = (plan.firstFrame - plan.madeFrames) * spf;
    const std::int64_t startInClip = plan.delay + DecoderDelay;
    const std::int64_t paddedFrame = (plan.endSample + plan.sourceOffset - clipStart) / spf;
    if (paddedFrame == 0 || startInClip <= paddedFrame * spf)
        return 0;
    return static_cast<std::int32_t>(startInClip - paddedFrame * spf);
}

std::int64_t Planner::PlayEnd(std::int64_t decodedSamples) const {
    if (!gap.DeclaresGap())
        return decodedSamples;
    return std::min<std::int64_t>(decodedSamples - gap.Padding() + DecoderDelay, decodedSamples) -
           plan.sourceOffset;
}

// Walks until no frame after the walk can draw on bytes before the settled frame.
void Planner::WalkPast(std::int64_t heard, std::int64_t settled) {
    std::int64_t mainDataSinceSettled = walked > settled ? Facts(0).reservoir.mainDataSize : 0;
    while (walked <= heard || mainDataSinceSettled < MaxMainDataBegin(format)) {
        const std::optional<CheckedFrame> frame = frames.Next();
        if (!frame) {
            ended = true;
            return;
        }
        recent.push_back(FactsOf(*frame));
        if (recent.size() > MaxLookback) {
            recent.pop_front();
            ++recentFirst;
        }
        if (walked >= settled)
            mainDataSinceSettled += recent.back().reservoir.mainDataSize;
        ++walked;
    }
}

std::int64_t Planner::EndSample(std::optional<CutPoint> end) {
    std::optional<std::int64_t> declaredEnd;
    if (gap.xing && gap.xing->frames)
        declaredEnd = PlayEnd(std::int64_t{*gap.xing->frames} * format.samplesPerFrame);
    std::int64_t endSample = 0;
    if (end) {
        endSample = end->ToSample(plan.sampleRate);
    } else if (declaredEnd) {
        endSample = *declaredEnd;
    } else {
        std::int64_t total = walked;
        while (!ended && frames.Next())
            ++total;
        endSample = PlayEnd(total * format.samplesPerFrame);
    }
    return declaredEnd ? std::min(endSample, *declaredEnd) : endSample;
}

// The earliest frame whose bytes a heard or settled frame draws on. A frame that draws on more
// than the stream holds before it fails in the source's decoding too; a clip from the first
// frame fails the same way.
std::int64_t Planner::FirstFrameToCopy(std::int64_t settled, std::int64_t lastHeard) const {
    if (settled < recentFirst)
        CannotDeclare((plan.startSample + plan.sourceOffset) -
                      recentFirst * format.samplesPerFrame);
    std::int64_t first = settled;
    const std::int64_t last = std::min(lastHeard, walked - 1);
    for (std::int64_t frame = settled; frame <= last; ++frame) {
        std::int64_t need = Facts(frame).reservoir.mainDataBegin;
        std::int64_t from = frame;
        while (need > 0 && from > 0) {
            if (from - 1 < recentFirst)
                CannotDeclare((plan.startSample + plan.sourceOffset) -
                              recentFirst * format.samplesPerFrame);
            --from;
            need -= Facts(from).reservoir.mainDataSize;
        }
        first = std::min(first, from);
    }
    return first;
}

// libmpg123 counts the audio data bytes it has seen and decodes a frame that reaches back
// further as silence, clearing its side information; for a CRC-protected frame it clears two
// bytes too many, the first two of the frame's audio data. A clip whose first copied frames lack
// their reservoir must not leave a settled or heard frame drawing on such bytes, nor starve one.
bool Planner::ReservoirIntact(std::int64_t first, std::int64_t settled,
                              std::int64_t lastHeard) const {
    std::int64_t available = 0;
    std::int64_t position = 0; // of the frame's audio data among the clip's
    std::int64_t clearedEnd = 0;
    const std::int64_t last = std::min(lastHeard, walked - 1);
    for (std::int64_t frame = first; frame <= last; ++frame) {
        const FrameFacts& facts = Facts(frame);
        const bool starved = facts.reservoir.mainDataBegin > available;
        if (frame >= settled && (starved || position - facts.reservoir.mainDataBegin < clearedEnd))
            return false;
        if (starved && facts.crc)
            clearedEnd = position + 2;
        available = std::min<std::int64_t>(available + facts.reservoir.mainDataSize,
                                           MaxMainDataBegin(format));
        position += facts.reservoir.mainDataSize;
    }
    return true;
}

// libmpg123's synthesis filter rounds some samples one step differently depending on how many
// 32-sample slots it has synthesised, modulo 8 for one channel and 4 for two: a clip must let
// it synthesise as many slots before the first heard frame as the source does, modulo that.
bool Planner::InStep(std::int64_t decodedBefore, std::int64_t heard) const {
    const std::int64_t slots = format.samplesPerFrame / 32;
    const std::int64_t modulus = format.mono ? 8 : 4;
    return (decodedBefore - heard) * slots % modulus == 0;
}

// With one granule a frame (MPEG-2 and 2.5) the count does not settle it: the same count of
// frames before the first heard one rounds differently with other frames in the lead (a lead
// whose first frame libmpg123 decodes as silence, or more made frames), so only a clip that
// decodes the source's own frames from its first is known to be in step.
bool Planner::KnownInStep(std::int64_t decodedBefore, std::int64_t heard) const {
    if (decodedBefore == heard && plan.madeFrames == 0)
        return true;
    return format.version == MpegVersion::Mpeg1 && InStep(decodedBefore, heard);
}

// The fewest made frames before the copied ones that keep the decoder in step with the
// source, within the lead libmpg123 decodes and the delay the extension holds; one when none
// does.
std::int64_t Planner::MadeFrames(std::int64_t copiedBefore, std::int64_t heard,
                                 std::int64_t samplesBefore) const {
    for (std::int64_t made = 1; copiedBefore + made <= MaxLeadFrames; ++made) {
        const std::int64_t delay = samplesBefore + made * format.samplesPerFrame - DecoderDelay;
        if (delay > MaxDeclaredSamples)
            break;
        if (InStep(copiedBefore + made, heard))
            return made;
    }
    return 1;
}

// The last bytes of audio data before the settled frame that it and the frames after it draw on.
std::vector<std::uint8_t> Planner::ReservoirBefore(std::int64_t settled, std::int64_t lastHeard) {
    std::int64_t need = 0;
    std::int64_t held = 0; // audio data of the settled frame and those after it, before frame
    const std::int64_t last = std::min(lastHeard, walked - 1);
    for (std::int64_t frame = settled; frame <= last; ++frame) {
        need = std::max(need, Facts(frame).reservoir.mainDataBegin - held);
        held += Facts(frame).reservoir.mainDataSize;
    }
    std::vector<std::uint8_t> bytes;
    for (std::int64_t frame = settled - 1; need > 0 && frame >= recentFirst; --frame) {
        const FrameFacts& facts = Facts(frame);
        const std::int64_t take = std::min<std::int64_t>(need, facts.reservoir.mainDataSize);
        const std::uint8_t* data =
            source.Bytes(facts.offset, static_cast<std::size_t>(facts.length));
        if (data == nullptr)
            break;
        const std::uint8_t* end = data + facts.length;
        bytes.insert(bytes.begin(), end - take, end);
        need -= take;
    }
    return bytes;
}

} // namespace

ExactPlan PlanExactCut(SourceFile& source, std::int64_t firstFrame, std::int64_t audioEnd,
                       const GaplessInfo& gap, CutPoint start, std::optional<CutPoint> end,
                       FrameNumbering numbering) {
    return Planner(source, firstFrame, audioEnd, gap, std::move(numbering)).Plan(start, end);
}

} // namespace snipora
