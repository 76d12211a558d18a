/*
 * Tests how pieces of a stream are chosen and written. FramesOfStretches asks ChoosePieces for
 * each stretch between the sample boundaries and lists the frame indices that stretch's chooser
 * hands out, or -1 when the stretch is refused. The tests check that a frame goes to the stretch
 * holding its first sample, in both clip modes. They also check that MakePieces writes every
 * requested piece with its own frames, skips stretches mapped to no piece, reports cumulative
 * progress, and writes nothing when any piece would be empty or the source holds no MP3.
 */
#include "engine/PieceChoosers.h"
#include "engine/Pieces.h"

#include "support/Mp3Bytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using snipora::ClipMode;
using snipora::SourceFile;

namespace {

// The files here start with audio frames at byte 0, so a frame's offset divided by 417 is its
// index.
constexpr int FrameBytes = 417; // Mpeg1At44k: 128 kbit/s, no padding
constexpr std::int64_t Spf = 1152;

// Which frames (by index) each stretch is given, or -1 alone for a stretch refused.
std::vector<std::vector<int>> FramesOfStretches(const std::string& path,
                                                const std::vector<std::int64_t>& boundaries,
                                                ClipMode mode) {
    SourceFile source(path);
    const snipora::StreamLayout layout = snipora::DescribeStream(source);
    // The audio length passed in is that of the ten-frame files the tests use.
    const auto choosers = snipora::ChoosePieces(source, layout, boundaries, 10 * Spf, mode);
    std::vector<std::vector<int>> stretches;
    // n boundaries split the audio into n + 1 stretches.
    for (std::size_t i = 0; i <= boundaries.size(); ++i) {
        snipora::PieceStart start = choosers->Begin(i);
        std::vector<int> frames;
        if (start.chooser == nullptr)
            frames.push_back(-1);
        for (auto frame = start.first; frame; frame = start.chooser->Next())
            frames.push_back(static_cast<int>(frame->offset / FrameBytes));
        stretches.push_back(frames);
    }
    return stretches;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> frames;
    for (int i = first; i <= last; ++i)
        frames.push_back(i);
    return frames;
}

// A stream without an information frame: frame k's first sample is k x 1152.
TEST(PieceChoosers, EachFrameGoesToThePieceWhereItsFirstSampleLies) {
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
        {"a piece without a frame", {3 * Spf + 1, 3 * Spf + 100}, {Range(0, 3), {-1}, Range(4, 9)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (ClipMode mode : {ClipMode::Frames, ClipMode::InfoFrame})
            EXPECT_EQ(FramesOfStretches(path, c.boundaries, mode), c.frames);
    }
}

// The pieces written together hold the source's frames once each, in order, every piece its own
// file; a stretch left out is in none; and a source that cannot give a piece leaves none.
TEST(MakePieces, WritesEveryPieceOrNone) {
    TempFolder dir;
    const Bytes frames = Frames(Mpeg1At44k, 10);
    const std::string path = WriteFile(dir / "frames.mp3", frames);
    const auto framesOf = [&](int first, int last) {
        return Bytes(frames.begin() + first * FrameBytes, frames.begin() + (last + 1) * FrameBytes);
    };
    SourceFile source(path);
    const snipora::StreamLayout layout = snipora::DescribeStream(source);
    snipora::PieceSetRequest request;
    request.source = path;
    request.boundaries = {2 * Spf, 4 * Spf, 7 * Spf};
    request.audioSamples = 10 * Spf;
    // Four stretches: the first goes to file 0, the second (frames 2 and 3) to no file, and the
    // last two to files 1 and 2.
    request.pieceOf = {0, std::nullopt, 1, 2};
    request.paths = {dir / "1.mp3", dir / "2.mp3", dir / "3.mp3"};
    std::vector<std::int64_t> progress;
    request.progress = [&](std::size_t, std::int64_t bytes) { progress.push_back(bytes); };
    const snipora::PieceSetResult written = MakePieces(source, layout, request);
    ASSERT_TRUE(written) << written.reason;
    EXPECT_TRUE(ReadFile(dir / "1.mp3") == framesOf(0, 1));
    EXPECT_TRUE(ReadFile(dir / "2.mp3") == framesOf(4, 6));
    EXPECT_TRUE(ReadFile(dir / "3.mp3") == framesOf(7, 9));
    // Worked: 2 + 3 + 3 frames written, so 8 × 417 bytes; the progress figures are the running
    // totals after each piece.
    EXPECT_EQ(written.audioBytes, 8 * FrameBytes);
    EXPECT_EQ(progress,
              (std::vector<std::int64_t>{2 * FrameBytes, 5 * FrameBytes, 8 * FrameBytes}));

    // The middle stretch holds no frame, so the whole set is refused naming piece 2, and even the
    // first piece, which has frames, must not be written.
    request.boundaries = {3 * Spf + 1, 3 * Spf + 100};
    request.pieceOf = {0, 1, 2};
    request.paths = {dir / "a.mp3", dir / "b.mp3", dir / "c.mp3"};
    const snipora::PieceSetResult refused = MakePieces(source, layout, request);
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(refused.failure.kind, snipora::FileFailure::Kind::RangeRefused);
    EXPECT_NE(refused.failure.about.find("piece 2"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.mp3"));
}

TEST(MakePieces, NotAnMp3FileGivesNoPiece) {
    TempFolder dir;
    // Text with no frame in it must be refused as not MP3 rather than as an empty range.
    SourceFile source(WriteFile(dir / "text.mp3", "no frames here at all"));
    snipora::PieceSetRequest request;
    request.boundaries = {Spf};
    request.pieceOf = {0, 1};
    request.paths = {dir / "1.mp3", dir / "2.mp3"};
    const snipora::PieceSetResult result =
        MakePieces(source, snipora::DescribeStream(source), request);
    EXPECT_TRUE(result.refused);
    EXPECT_EQ(result.failure.kind, snipora::FileFailure::Kind::NotMp3);
}

} // namespace
