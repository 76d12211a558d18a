// The one clip pipeline seen from inside: what a plan reads, and a source that changes between
// the plan and the copy.
#include "engine/ClipPlan.h"
#include "engine/ClipWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <unistd.h>

namespace {

using snipora::ClipMode;
using snipora::ClipOutput;
using snipora::ClipRequest;
using snipora::CutPoint;
using snipora::SourceFile;

// 20 minutes at 128 kbit/s: about 19 MB.
constexpr int LongFrames = 20 * 60 * 1000 * 1000 / 26122;

ClipRequest FirstMinute(const std::string& source, ClipMode mode, bool endGiven) {
    ClipRequest request;
    request.source = source;
    request.mode = mode;
    request.end = endGiven ? std::optional(CutPoint{60000, false}) : std::nullopt;
    return request;
}

// Cutting the first minute of a long recording must not read the rest of it.
TEST(ClipPlan, ReadsOnlyAsFarAsTheRangeNeeds) {
    TempFolder dir;
    const std::string source = WriteFile(dir / "long.mp3", Frames(Mpeg1At44k, LongFrames));
    const struct {
        ClipMode mode;
        bool endGiven;
        std::int64_t atMost;
    } cases[] = {
        {ClipMode::Frames, true, 2 << 20},
        {ClipMode::InfoFrame, true, 2 << 20},
        {ClipMode::Exact, true, 2 << 20},
        // Without an end the range is the whole audio.
        {ClipMode::Frames, false, std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SourceFile file(source);
        snipora::ClipPlan plan = PlanClip(file, FirstMinute(source, c.mode, c.endGiven));
        ASSERT_FALSE(FinishPlan(plan, {})) << plan.refused.Text();
        EXPECT_LE(file.BytesRead(), c.atMost);
        if (c.endGiven) {
            EXPECT_NEAR(plan.ms, 60000, 30);
        }
    }
}

// The writer chooses the frames after the first from the blocks it reads to write them, so a
// clip of nearly the whole source reads it once, not once to plan and again to copy.
TEST(PlannedClip, ReadsTheRangeOnce) {
    TempFolder dir;
    const std::string source = WriteFile(dir / "long.mp3", Frames(Mpeg1At44k, LongFrames));
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(source));
    for (const ClipMode mode : {ClipMode::Frames, ClipMode::InfoFrame, ClipMode::Exact}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ClipRequest request = FirstMinute(source, mode, false);
        request.end = CutPoint{19 * 60000, false};
        request.output = ClipOutput::File(dir / "clip.mp3");
        SourceFile file(source);
        snipora::ClipPlan plan = PlanClip(file, request);
        ASSERT_FALSE(plan.refused);
        const snipora::ClipResult result = WritePlannedClip(file, plan, request);
        ASSERT_FALSE(result.failure) << result.failure.Text();
        EXPECT_NEAR(result.figures.ms, 19 * 60000, 30);
        EXPECT_LE(file.BytesRead(), size + 2 * static_cast<std::int64_t>(SourceFile::Capacity));
    }
}

// A Layer I frame at 32 kbit/s and 48 kHz is 32 bytes, shorter than the offset where an
// information frame's marker would stand: testing for the marker reads past the frame, and
// where that crosses the end of the source's buffer the frame's own bytes must not be taken
// from the refilled buffer.
TEST(PlannedClip, FramesShorterThanTheMarkerOffsetAreCopiedWhole) {
    TempFolder dir;
    const Bytes frames = Frames({0xFF, 0xFF, 0x14, 0xC0}, 20000);
    const std::string source = WriteFile(dir / "short-frames.mp3", frames);
    ClipRequest request = FirstMinute(source, ClipMode::Frames, false);
    request.output = ClipOutput::File(dir / "clip.mp3");
    SourceFile file(source);
    snipora::ClipPlan plan = PlanClip(file, request);
    ASSERT_FALSE(plan.refused);
    ASSERT_FALSE(WritePlannedClip(file, plan, request).failure);
    EXPECT_TRUE(ReadFile(dir / "clip.mp3") == frames);
}

// A source cut short while its clip is being written is a read error; the output stays as it
// was. The source is longer than one buffer of it, so the cut is met past what the plan read.
TEST(PlannedClip, SourceShortenedAfterThePlanIsAReadError) {
    TempFolder dir;
    const std::string source = WriteFile(dir / "source.mp3", Frames(Mpeg1At44k, 2000));
    const std::string out = WriteFile(dir / "clip.mp3", Text("the earlier clip"));
    for (const ClipMode mode : {ClipMode::Frames, ClipMode::InfoFrame, ClipMode::Exact}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ClipRequest request = FirstMinute(source, mode, false);
        request.output = ClipOutput::File(out);
        SourceFile file(source);
        snipora::ClipPlan plan = PlanClip(file, request);
        ASSERT_FALSE(plan.refused);
        ASSERT_EQ(::truncate(source.c_str(), 417 * 700), 0);
        const snipora::ClipResult result = WritePlannedClip(file, plan, request);
        EXPECT_EQ(result.failure.kind, snipora::FileFailure::Kind::ReadError);
        EXPECT_EQ(result.failure.about, source);
        EXPECT_EQ(ReadFile(out), Text("the earlier clip"));
        WriteFile(source, Frames(Mpeg1At44k, 2000));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              2);
}

} // namespace
