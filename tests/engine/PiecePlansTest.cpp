/*
 * Checks how PlanPieces shares the frames of a stream among pieces cut at sample boundaries, in
 * both clip modes. Each test file is identical 417-byte frames written from offset zero, so a
 * plan's byte runs convert back to frame indices by division. The cases put boundaries on, just
 * after and just before a frame start, leave one piece with no frame, and offer a file with no
 * frames.
 */
#include "engine/PiecePlans.h"

#include "support/Mp3Bytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using snipora::ClipMode;
using snipora::ClipPlan;
using snipora::PlanPieces;
using snipora::SourceFile;

namespace {

constexpr int FrameBytes = 417; // Mpeg1At44k: 128 kbit/s, no padding
constexpr std::int64_t Spf = 1152;

// Which frames (by index) each piece copies, from its runs.
std::vector<std::vector<int>> FramesOfPieces(const std::vector<ClipPlan>& plans) {
    // Stepping 417 bytes through each run lists every frame it spans: a run at offset 1251 of
    // length 834 gives frames 3 and 4.
    std::vector<std::vector<int>> pieces;
    for (const ClipPlan& plan : plans) {
        std::vector<int> frames;
        for (const snipora::FrameRun& run : plan.runs)
            for (std::int64_t at = run.offset; at < run.offset + run.length; at += FrameBytes)
                frames.push_back(static_cast<int>(at / FrameBytes));
        pieces.push_back(frames);
    }
    return pieces;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> frames;
    for (int i = first; i <= last; ++i)
        frames.push_back(i);
    return frames;
}

// A stream without an information frame: frame k's first sample is k x 1152.
TEST(PiecePlans, EachFrameGoesToThePieceWhereItsFirstSampleLies) {
    TempFolder dir;
    const std::string path = WriteFile(dir / "frames.mp3", AsText(Frames(Mpeg1At44k, 10)));
    struct Case {
        const char* name;
        std::vector<std::int64_t> boundaries;
        std::vector<std::vector<int>> frames;
    } cases[] = {
        {"boundary on a frame's first sample", {3 * Spf}, {Range(0, 2), Range(3, 9)}},
        {"boundary one sample later", {3 * Spf + 1}, {Range(0, 3), Range(4, 9)}},
        {"boundary one sample earlier", {3 * Spf - 1}, {Range(0, 2), Range(3, 9)}},
        {"three pieces", {2 * Spf, 7 * Spf}, {Range(0, 1), Range(2, 6), Range(7, 9)}},
        {"last frame alone", {9 * Spf}, {Range(0, 8), Range(9, 9)}},
    };
    // Boundaries are compared with frame starts. At 3 x 1152 + 1 = 3457, frame 3 starts at 3456,
    // before it, and stays in the first piece. At 3455 it starts after, so it opens the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both modes must split alike; only each plan's infoFrame flag follows the mode.
        for (ClipMode mode : {ClipMode::Frames, ClipMode::InfoFrame}) {
            SourceFile source(path);
            const std::vector<ClipPlan> plans = PlanPieces(source, c.boundaries, 10 * Spf, mode);
            EXPECT_EQ(FramesOfPieces(plans), c.frames);
            for (const ClipPlan& plan : plans) {
                EXPECT_FALSE(plan.refused);
                EXPECT_EQ(plan.infoFrame, mode == ClipMode::InfoFrame);
            }
        }
    }
}

TEST(PiecePlans, APieceWithoutAFrameIsRefused) {
    TempFolder dir;
    const std::string path = WriteFile(dir / "frames.mp3", AsText(Frames(Mpeg1At44k, 10)));
    SourceFile source(path);
    // No frame starts between samples 3457 and 3556, since frame 4 starts at 4608. The middle
    // piece has no frame, and the refusal counts pieces from one.
    const std::vector<ClipPlan> plans =
        PlanPieces(source, {3 * Spf + 1, 3 * Spf + 100}, 10 * Spf, ClipMode::Frames);
    ASSERT_EQ(plans.size(), 3u);
    EXPECT_FALSE(plans[0].refused);
    EXPECT_EQ(plans[1].refused.kind, snipora::FileFailure::Kind::RangeRefused);
    EXPECT_NE(plans[1].refused.about.find("piece 2"), std::string::npos);
}

TEST(PiecePlans, NotAnMp3FileGivesNoPiece) {
    TempFolder dir;
    // With no frames found, each plan returned must carry the not-MP3 refusal.
    SourceFile source(WriteFile(dir / "text.mp3", "no frames here at all"));
    for (const ClipPlan& plan : PlanPieces(source, {Spf}, 0, ClipMode::Frames))
        EXPECT_EQ(plan.refused.kind, snipora::FileFailure::Kind::NotMp3);
}

} // namespace
