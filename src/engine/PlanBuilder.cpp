/*
 * Appends frames to a ClipPlan in write order. Made handles frames built in memory, and Copied
 * handles frames taken from the source. written is the clip offset where the next frame starts,
 * and it is marked for the seek table.
 */
#include "engine/PlanBuilder.h"

#include <cstring>

namespace snipora {

// A plan that already holds frames is resumed: written starts past all of its bytes, and bitrate
// is its first copied frame's.
PlanBuilder::PlanBuilder(ClipPlan& plan, bool seekMarks)
    : plan(plan), seekMarks(seekMarks), written(plan.audioBytes) {
    if (plan.copiedFrames > 0)
        bitrate = ReadFrameHeader(plan.firstHeader.data())->bitrate;
    for (const std::vector<std::uint8_t>& made : plan.madeFrames)
        written += static_cast<std::int64_t>(made.size());
}

void PlanBuilder::Made(std::vector<std::uint8_t> frame) {
    if (seekMarks)
        plan.marks.Add(written);
    written += static_cast<std::int64_t>(frame.size());
    plan.madeFrames.push_back(std::move(frame));
}

void PlanBuilder::Copied(std::int64_t offset, const std::uint8_t* bytes, const FrameInfo& frame) {
    // The first copied frame fixes the plan's header, rate and frame size.
    if (plan.copiedFrames++ == 0) {
        std::memcpy(plan.firstHeader.data(), bytes, 4);
        plan.sampleRate = frame.sampleRate;
        plan.samplesPerFrame = frame.samplesPerFrame;
        bitrate = frame.bitrate;
    }
    plan.sameBitrate = plan.sameBitrate && frame.bitrate == bitrate;
    // A frame that starts where the last run ends extends that run: run {1000, 417} and a 417-byte
    // frame at 1417 give {1000, 834}.
    if (plan.runs.empty() || plan.runs.back().offset + plan.runs.back().length != offset)
        plan.runs.push_back({offset, 0});
    plan.runs.back().length += frame.length;
    plan.audioBytes += frame.length;
    plan.ms += frame.duration;
    if (seekMarks)
        plan.marks.Add(written);
    written += frame.length;
}

} // namespace snipora
