/*
 * Checks that a FrameIndex built over a run of 48 kHz MPEG-1 frames reports the total length and
 * first sample rate, and maps an instant to the frame that holds it. It also checks the frame's
 * start time and the preroll frames that come before it. A second test builds a length-only index
 * over the same file: it must agree on every figure but find no frames.
 */
#include "engine/FrameIndex.h"
#include "support/RealFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace snipora;

TEST(FrameIndex, FindsTheFrameHoldingAnInstantWithEnoughFramesBeforeIt) {
    const Bytes frame48k = SilentFrame(Mpeg1At48k); // 384 bytes, 24 ms
    Bytes xing = frame48k;
    // The marker written into the first frame makes it an information frame, so the figures below
    // count only the 300 frames after it: 7200 ms in all, with audio frame k at byte 384 + 384k.
    std::memcpy(xing.data() + 36, "Xing", 4);
    const TempFile file(xing + Repeat(frame48k, 300));
    SourceFile source(file.path);
    const std::optional<FrameIndex> index = FrameIndex::Build(source);
    ASSERT_TRUE(index);
    EXPECT_DOUBLE_EQ(index->TotalMs(), 300 * 24.0);
    EXPECT_EQ(index->FirstSampleRate(), 48000);

    // Preroll: at least two frames and 1024 bytes where the stream has them.
    struct Case {
        double ms;
        int frame;
        std::size_t preroll;
    } cases[] = {{0, 0, 0}, {23.9, 0, 0}, {24, 1, 1}, {49, 2, 2}, {3000, 125, 3}, {7199, 299, 3}};
    for (const Case& c : cases) {
        const std::optional<StreamCue> cue = index->Find(source, c.ms);
        ASSERT_TRUE(cue) << c.ms;
        EXPECT_EQ(cue->frame.offset, 384 + 384 * c.frame) << c.ms;
        EXPECT_DOUBLE_EQ(cue->frameStartMs, 24.0 * c.frame) << c.ms;
        EXPECT_EQ(cue->preroll.size(), c.preroll) << c.ms;
    }
    // 7200 ms is where the last frame ends, so no frame holds it.
    EXPECT_FALSE(index->Find(source, 7200));
}

TEST(FrameIndex, ALengthOnlyIndexTellsTheSameTimesAndFindsNothing) {
    const TempFile file(Repeat(SilentFrame(Mpeg1At48k), 300));
    SourceFile source(file.path);
    const std::optional<FrameIndex> seekable = FrameIndex::Build(source);
    const std::optional<FrameIndex> lengthOnly =
        FrameIndex::Build(source, FrameIndex::Use::LengthOnly);
    ASSERT_TRUE(seekable && lengthOnly);
    EXPECT_EQ(lengthOnly->TotalMs(), seekable->TotalMs());
    EXPECT_EQ(lengthOnly->FirstSampleRate(), seekable->FirstSampleRate());
    EXPECT_EQ(lengthOnly->AudioEnd(), seekable->AudioEnd());
    EXPECT_FALSE(lengthOnly->Find(source, 0));
}
