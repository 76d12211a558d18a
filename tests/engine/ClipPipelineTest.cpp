// The one clip pipeline seen from inside: how far a chooser reads, and a writer that holds
// frames in the source's buffer while the walk reads on.
#include "base/ReplacementFile.h"
#include "base/ScratchFile.h"
#include "engine/Clip.h"
#include "engine/ClipChoosers.h"
#include "engine/FrameWriter.h"
#include "support/Mp3Bytes.h"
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

// The clip written through the engine's writer to a scratch file, with the source at hand.
snipora::ClipFigures WriteThroughScratch(SourceFile& file, const ClipRequest& request) {
    const snipora::StreamLayout layout = snipora::DescribeStream(file);
    const auto chooser = snipora::ChooseClipFrames(file, layout, request);
    snipora::FileFailure failure;
    const auto scratch = snipora::ScratchFile::Create(failure);
    EXPECT_TRUE(scratch) << failure.Text();
    return snipora::WriteClip(file, *chooser, chooser->Next(), {}, layout.gapless,
                              scratch->Output());
}

// Cutting the first minute of a long recording must not read the rest of it.
TEST(ClipChooser, ReadsOnlyAsFarAsTheRangeNeeds) {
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
        const snipora::ClipFigures figures =
            WriteThroughScratch(file, FirstMinute(source, c.mode, c.endGiven));
        EXPECT_LE(file.BytesRead(), c.atMost);
        if (c.endGiven) {
            EXPECT_NEAR(figures.ms, 60000, 30);
        }
    }
}

// The writer takes the frames from the blocks the chooser read to find them, so a clip of
// nearly the whole source reads it once; a clip that gets an information frame only if its
// bitrates differ too, when they do not.
TEST(FrameWriter, ReadsTheRangeOnce) {
    TempFolder dir;
    const std::string source = WriteFile(dir / "long.mp3", Frames(Mpeg1At44k, LongFrames));
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(source));
    const struct {
        ClipMode mode;
        bool infoFrameWhenVbr;
    } cases[] = {{ClipMode::Frames, false},
                 {ClipMode::Frames, true},
                 {ClipMode::InfoFrame, false},
                 {ClipMode::Exact, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ClipRequest request = FirstMinute(source, c.mode, false);
        request.infoFrameWhenVbr = c.infoFrameWhenVbr;
        request.end = CutPoint{19 * 60000, false};
        SourceFile file(source);
        EXPECT_NEAR(WriteThroughScratch(file, request).ms, 19 * 60000, 30);
        EXPECT_LE(file.BytesRead(), size + 2 * static_cast<std::int64_t>(SourceFile::Capacity));
    }
}

// Frames the writer holds in the source's buffer must be the source's bytes when it writes them,
// however far the walk reads on to find the next frame: a Layer I frame at 32 kbit/s and 48 kHz
// (32 bytes) is shorter than the offset where an information frame's marker would stand, so
// testing for the marker reads past it; a stretch of junk longer than two buffers between frames
// makes the walk read over both buffers before the next frame.
TEST(FrameWriter, FramesHeldAcrossRefillsAreCopiedWhole) {
    TempFolder dir;
    const Bytes shortFrames = Frames({0xFF, 0xFF, 0x14, 0xC0}, 20000);
    const Bytes beforeJunk = Frames(Mpeg1At44k, 700);
    const Bytes junk(3 * SourceFile::Capacity, 0x11);
    const Bytes afterJunk = Frames(Mpeg1At44k, 10);
    const struct {
        const char* name;
        Bytes source;
        Bytes clip;
    } cases[] = {
        {"short frames", shortFrames, shortFrames},
        {"junk between frames", beforeJunk + junk + afterJunk, beforeJunk + afterJunk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipRequest request =
            FirstMinute(WriteFile(dir / "source.mp3", c.source), ClipMode::Frames, false);
        request.output = ClipOutput::File(dir / "clip.mp3");
        const snipora::ClipResult result = snipora::MakeClip(request);
        ASSERT_FALSE(result.failure) << result.failure.Text();
        EXPECT_TRUE(ReadFile(dir / "clip.mp3") == c.clip);
    }
}

// A source cut short while its clip is being written is a read error; the replacement file is
// then never committed, so the output stays as it was. The source is longer than one buffer of
// it, so the cut is met past what the chooser had read for the first frame.
TEST(FrameWriter, SourceShortenedWhileWrittenIsAReadError) {
    TempFolder dir;
    const std::string source = WriteFile(dir / "source.mp3", Frames(Mpeg1At44k, 2000));
    const std::string out = WriteFile(dir / "clip.mp3", Text("the earlier clip"));
    for (const ClipMode mode : {ClipMode::Frames, ClipMode::InfoFrame, ClipMode::Exact}) {
        SCOPED_TRACE(static_cast<int>(mode));
        SourceFile file(source);
        const snipora::StreamLayout layout = snipora::DescribeStream(file);
        const auto chooser =
            snipora::ChooseClipFrames(file, layout, FirstMinute(source, mode, false));
        const auto first = chooser->Next();
        ASSERT_TRUE(first);
        ASSERT_EQ(::truncate(source.c_str(), 417 * 700), 0);
        snipora::FileFailure failure;
        {
            const auto output = snipora::ReplacementFile::Create(out, failure);
            ASSERT_TRUE(output) << failure.Text();
            EXPECT_THROW(
                snipora::WriteClip(file, *chooser, first, {}, layout.gapless, output->Output()),
                std::system_error);
        }
        EXPECT_EQ(ReadFile(out), Text("the earlier clip"));
        WriteFile(source, Frames(Mpeg1At44k, 2000));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              2);
}

} // namespace
