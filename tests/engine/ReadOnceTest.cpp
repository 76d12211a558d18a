// Jobs that take a whole file read it about once, whether or not an information frame counts
// its frames; reads are counted where every job reads, in the source-file layer.
#include "engine/GaplessLength.h"
#include "engine/LengthOnlyPlayer.h"
#include "engine/OrvoMp3.h"
#include "engine/Pieces.h"
#include "engine/XingFrame.h"
#include "support/Mp3Bytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using snipora::SourceFile;

// 20 minutes at 128 kbit/s: about 19 MB, far more than the buffers read around the audio.
constexpr int LongFrames = 20 * 60 * 1000 * 1000 / 26122;
constexpr std::int64_t Slack = 3 * static_cast<std::int64_t>(SourceFile::Capacity);

Bytes LongStream(bool infoFrame) {
    const Bytes frames = Frames(Mpeg1At44k, LongFrames);
    if (!infoFrame)
        return frames;
    snipora::XingTag tag;
    tag.constantBitrate = true;
    tag.frames = LongFrames;
    Bytes xing = snipora::BuildXingFrame(Mpeg1At44k.data(), tag);
    tag.bytes = static_cast<std::uint32_t>(xing.size() + frames.size());
    return snipora::BuildXingFrame(Mpeg1At44k.data(), tag) + frames;
}

TEST(ReadOnce, AnalysisAndSplitReadTheFileOnce) {
    TempFolder dir;
    for (const bool infoFrame : {false, true}) {
        SCOPED_TRACE(infoFrame ? "with an information frame" : "without one");
        const std::string path = WriteFile(dir / "long.mp3", LongStream(infoFrame));
        const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path));

        const std::int64_t before = SourceFile::AllBytesRead();
        TOrvoMP3 engine(std::make_unique<snipora::LengthOnlyPlayer>());
        engine.LoadFile(path);
        EXPECT_NEAR(static_cast<double>(engine.Info.Duration), LongFrames * 1152 * 1000.0 / 44100,
                    1.0);
        EXPECT_LE(SourceFile::AllBytesRead() - before, size + Slack);

        SourceFile source(path);
        const snipora::StreamLayout layout = snipora::DescribeStream(source);
        const snipora::GaplessLength length = MeasureGapless(source, layout);
        // Counted by the information frame, the length costs no walk.
        if (infoFrame) {
            EXPECT_LE(source.BytesRead(), Slack);
        }
        const std::int64_t measured = source.BytesRead();
        snipora::PieceSetRequest request;
        request.source = path;
        request.boundaries = {length.samples / 3, length.samples * 2 / 3};
        request.audioSamples = length.samples;
        request.pieceOf = {0, 1, 2};
        request.paths = {dir / "1.mp3", dir / "2.mp3", dir / "3.mp3"};
        request.replaceExisting = true; // the pieces of the pass before
        const snipora::PieceSetResult pieces = MakePieces(source, layout, request);
        ASSERT_TRUE(pieces) << pieces.reason;
        EXPECT_LE(source.BytesRead() - measured, size + Slack);
    }
}

} // namespace
