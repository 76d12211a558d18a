#pragma once

#include "base/FileFailure.h"
#include "engine/CheckedFrames.h"
#include "engine/ClipRequest.h"
#include "engine/CutRefused.h"
#include "engine/GaplessInfo.h"
#include "engine/SeekMarks.h"
#include "engine/SourceFile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace snipora {

struct ClipPlan;

// A frame chosen by the rest of a plan's walk: its bytes, valid until the source is read again.
using ChosenFrame = std::function<void(const std::uint8_t* bytes, std::int32_t length)>;

// The frames after a plan's first, chosen while they are written, so that the writer reads the
// range once: the walk goes on from where planning stopped, under the same rule, and completes
// the plan. Throws CutRefused when the frames it meets stand in the way.
class RestOfWalk {
public:
    virtual ~RestOfWalk() = default;
    virtual void Finish(ClipPlan& plan, const ChosenFrame& chosen) = 0;
};

// Source bytes that go into the clip as they are: audio frames lying back to back.
struct FrameRun {
    std::int64_t offset = 0;
    std::int64_t length = 0;
};

// Which bytes make the clip, chosen by one walk of the source as far as the range needs.
struct ClipPlan {
    FileFailure refused; // NotMp3, NoAudio, RangeRefused or StreamRefused: nothing to write
    GaplessInfo source;
    std::vector<FrameRun> runs;
    std::vector<std::vector<std::uint8_t>> madeFrames; // silent frames before the copied ones
    std::int64_t audioBytes = 0;                       // of the runs
    std::int64_t copiedFrames = 0;
    double ms = 0.0;
    std::array<std::uint8_t, 4> firstHeader{}; // of the first copied frame
    std::int32_t sampleRate = 0;
    std::int32_t samplesPerFrame = 0;
    bool sameBitrate = true;
    bool infoFrame = false; // the clip begins with a fresh information frame
    SeekMarks marks;        // from the first made or copied frame
    std::int32_t delay = 0;
    std::int32_t padding = 0;
    std::int64_t samples = 0;
    std::int64_t startSample = 0;
    bool inStep = true;
    std::int32_t ffmpegLeadIn = 0;
    // Set while the frames after the first are still to be chosen; the figures above then
    // count the first frame only.
    std::shared_ptr<RestOfWalk> rest;

    std::int64_t Frames() const {
        return static_cast<std::int64_t>(madeFrames.size()) + copiedFrames;
    }
};

// Walks only as far as the first copied frame; the rest is chosen by FinishPlan. Throws
// std::system_error when the source cannot be read.
ClipPlan PlanClip(SourceFile& source, const ClipRequest& request);

// Chooses the rest of the plan's frames, showing each to chosen when given, and completes the
// plan; returns its refusal when the frames met refuse the cut. Throws std::system_error when
// the source cannot be read.
FileFailure FinishPlan(ClipPlan& plan, const ChosenFrame& chosen);

// What the information frame of a clip of whole frames declares: the source's delay when the
// clip begins with the source's first frame and its padding when it ends with its last;
// otherwise only the decoder's own delay, so decoders play every sample the frames hold.
void DeclareFrameClipGap(ClipPlan& plan, bool fromFirstFrame, bool toLastFrame);

// A planner's refusal as the failure it is reported as.
FileFailure RefusalOf(const CutRefused& refused);

// A frame of the source to begin an exact plan's walk at: its byte offset, its number among the
// audio frames, and the frames' length in samples.
struct ExactWalkStart {
    std::int64_t offset = 0;
    std::int64_t frame = 0;
    std::int32_t samplesPerFrame = 0;
};

// The exact plan of the samples startSample to endSample of the source's gapless timeline (its
// audio ending at audioEnd), its walk beginning at `from` instead of the first frame, so that
// planning many ranges does not walk the source again for each. `from` must lie far enough
// before the range for the bit reservoir and the lead the plan may copy (see PlanPieces), and
// its number be a multiple of 8 so libmpg123's rounding, which depends on the count of frames
// before, is judged as from the first frame. Like PlanClip, it walks only as far as the first
// copied frame; the frames this walk and the rest of it pass are told to passed, by their number
// among the source's audio frames. Throws std::system_error when the source cannot be read.
ClipPlan PlanExactFrom(SourceFile& source, std::int64_t audioEnd, const GaplessInfo& gap,
                       ExactWalkStart from, std::int64_t startSample, std::int64_t endSample,
                       const FramePassed& passed = {});

} // namespace snipora
