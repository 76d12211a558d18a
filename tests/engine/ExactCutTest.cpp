// Clips of real files made by lame and ffmpeg, played back by libmpg123 as a player would.
#include "engine/Clip.h"
#include "engine/MpegFrame.h"
#include "engine/OrvoMp3.h"
#include "support/FfmpegDecoder.h"
#include "support/GaplessDecoder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using snipora::ClipFigures;
using snipora::ClipMode;
using snipora::ClipOutput;
using snipora::ClipRequest;
using snipora::ClipResult;
using snipora::CutPoint;
using snipora::MakeClip;
using snipora::ReadFrameHeader;
using snipora::XingMarkerOffset;
using Kind = snipora::FileFailure::Kind;

struct Fixture {
    const char* file;
    long soundStarts;             // samples of silence at the start; 0 when the file has none
    bool declaresNoDelay = false; // no LAME extension: frames too small for an information frame
};

const Fixture Fixtures[] = {
    {"lame-vbr-silence-stereo-44k.mp3", 2 * 44100},
    {"ffmpeg-vbr-silence-stereo-44k.mp3", 2 * 44100},
    {"lame-cbr-mono-22k.mp3", 2 * 22050, true},
    {"ffmpeg-cbr-mono-22k.mp3", 2 * 22050},
    {"lame-vbr-mono-8k.mp3", 2 * 8000}, // MPEG-2.5
    {"lame-cbr-stereo-44k.mp3", 0},     // ID3v2 and ID3v1 tags
    {"lame-vbr-stereo-44k.mp3", 0},
    {"lame-cbr-mono-44k.mp3", 0},
    {"lame-cbr-mpeg2-22k.mp3", 0},
    {"ffmpeg-cbr-stereo-44k.mp3", 0},
    // CRC-protected frames, each drawing on the reservoir of the frames before it.
    {"lame-crc-mono-44k.mp3", 0},
    {"lame-crc-stereo-44k.mp3", 0},
    {"lame-crc-mono-22k.mp3", 0, true}, // MPEG-2
    {"lame-crc-stereo-22k.mp3", 0},
};

void PrintTo(const Fixture& f, std::ostream* out) {
    *out << f.file;
}

std::string Data(const std::string& name) {
    return SNIPORA_TEST_DATA "/" + name;
}

CutPoint Sample(long n) {
    return {n, true};
}

ClipRequest ExactRequest(const std::string& source, const std::string& output, CutPoint start = {},
                         std::optional<CutPoint> end = {}) {
    ClipRequest request;
    request.source = source;
    request.output = ClipOutput::File(output);
    request.mode = ClipMode::Exact;
    request.start = start;
    request.end = end;
    return request;
}

// The audio frames of a file, from its first frame header on, a tag at its end left out.
std::vector<Bytes> SplitFrames(const Bytes& bytes) {
    std::vector<Bytes> frames;
    for (std::size_t at = 0; at + 4 <= bytes.size();) {
        const auto frame = ReadFrameHeader(&bytes[at]);
        if (!frame || at + static_cast<std::size_t>(frame->length) > bytes.size())
            break;
        frames.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(at) + frame->length);
        at += static_cast<std::size_t>(frame->length);
    }
    return frames;
}

Bytes Join(std::vector<Bytes>::const_iterator from, std::vector<Bytes>::const_iterator to) {
    Bytes all;
    for (; from != to; ++from)
        all += *from;
    return all;
}

class RealFileCut : public testing::TestWithParam<Fixture> {
protected:
    void SetUp() override {
        source = DecodeGapless(Data(GetParam().file));
        ASSERT_TRUE(source.clean);
        ASSERT_GT(source.Length(), 0);
        if (FfmpegInstalled()) {
            ffmpegSource = DecodeWithFfmpeg(Data(GetParam().file));
            ASSERT_TRUE(ffmpegSource.decoded);
        }
    }

    ClipFigures Cut(CutPoint start, std::optional<CutPoint> end, bool exact = true,
                    const std::string& name = "clip.mp3") {
        ClipRequest request;
        request.source = Data(GetParam().file);
        request.output = ClipOutput::File(dir / name);
        request.mode = exact ? ClipMode::Exact : ClipMode::InfoFrame;
        request.start = start;
        request.end = end;
        const ClipResult result = MakeClip(request);
        EXPECT_FALSE(result.failure) << result.failure.Text();
        return result.figures;
    }

    // The clip plays samples [from, to) of the source. libmpg123 rounds a few samples one step
    // differently when the clip could not keep its synthesis in step (the result says so).
    void ExpectPlays(const GaplessAudio& clip, long from, long to, bool inStep) {
        ASSERT_TRUE(clip.clean);
        ASSERT_EQ(clip.Length(), to - from);
        EXPECT_EQ(clip.announced, to - from);
        const auto first = source.samples.begin() + from * source.channels;
        long differing = 0;
        int largest = 0;
        for (std::size_t i = 0; i < clip.samples.size(); ++i) {
            const int difference = std::abs(clip.samples[i] - first[static_cast<long>(i)]);
            differing += difference != 0;
            largest = std::max(largest, difference);
        }
        if (inStep) {
            EXPECT_EQ(differing, 0);
        } else {
            EXPECT_LE(largest, 1);
            EXPECT_LE(differing * 1000, static_cast<long>(clip.samples.size()));
        }
    }

    // ffmpeg plays the samples [from, to) of its own decoding of the source, after the lead-in
    // the result says it adds: decoded samples before from, those before the source's first
    // sample being its encoder delay. It cannot open a clip of one frame.
    void ExpectFfmpegPlays(const ClipFigures& clip, long from, long to) {
        if (!FfmpegInstalled() || clip.frames < 2)
            return;
        const FfmpegAudio played = DecodeWithFfmpeg(dir / "clip.mp3");
        ASSERT_TRUE(played.decoded);
        const long channels = source.channels;
        const long lead = clip.ffmpegLeadIn;
        ASSERT_EQ(static_cast<long>(played.samples.size()), (lead + to - from) * channels);
        const long before = std::min(from, lead);
        EXPECT_TRUE(std::equal(played.samples.begin() + (lead - before) * channels,
                               played.samples.end(),
                               ffmpegSource.samples.begin() + (from - before) * channels))
            << "ffmpeg";
    }

    // Every frame after the information frame and the made frames is one of the source's,
    // byte for byte and in order.
    void ExpectCopiedFrames(const ClipFigures& clip) {
        const std::vector<Bytes> frames = SplitFrames(ReadFile(dir / "clip.mp3"));
        ASSERT_EQ(static_cast<std::int64_t>(frames.size()), 1 + clip.frames);
        const Bytes copied = Join(frames.begin() + 1 + clip.madeFrames, frames.end());
        const Bytes whole = ReadFile(Data(GetParam().file));
        EXPECT_NE(std::search(whole.begin(), whole.end(), copied.begin(), copied.end()),
                  whole.end());
    }

    GaplessAudio source;
    FfmpegAudio ffmpegSource;
    TempFolder dir;
};

TEST_P(RealFileCut, ExactClipPlaysTheSourceSamplesOfItsRange) {
    const long length = source.Length();
    const long rate = source.rate;
    const long sound = GetParam().soundStarts;
    const long frame = rate < 32000 ? 576 : 1152;
    const long middle = length / 2;
    struct Range {
        const char* what;
        long from, to;
    };
    std::vector<Range> ranges = {
        {"first sample", 0, 1},
        {"last sample", length - 1, length},
        {"whole", 0, length},
        {"inside frames", rate / 3 + 17, rate * 3 / 4 + 5},
        {"to the end", rate / 5, length},
        // Shorter than a frame: of two ranges half a frame apart one lies inside one frame,
        // and a range one sample short of a frame spans two unless it starts at a frame's start,
        // which one of two neighbours cannot.
        {"inside a frame", middle, middle + 40},
        {"inside a frame, half a frame on", middle + frame / 2, middle + frame / 2 + 40},
        {"across a frame's end", middle, middle + frame - 1},
        {"across a frame's end, a sample on", middle + 1, middle + frame},
    };
    if (sound > 0) {
        ranges.push_back({"right after the silence", sound, sound + rate / 2});
        ranges.push_back({"across its end", sound - 700, sound + 1000});
    }
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.what);
        const ClipFigures clip = Cut(Sample(range.from), Sample(range.to));
        EXPECT_EQ(clip.startSample, range.from);
        EXPECT_EQ(clip.samples, range.to - range.from);
        ExpectPlays(DecodeGapless(dir / "clip.mp3"), range.from, range.to, clip.inStep);
        ExpectFfmpegPlays(clip, range.from, range.to);
        ExpectCopiedFrames(clip);
    }
}

TEST_P(RealFileCut, JoinedClipsPlayAsTheirWholeRange) {
    const long length = source.Length();
    const long seam = GetParam().soundStarts > 0 ? GetParam().soundStarts + 333 : length / 2 + 333;
    const ClipFigures first = Cut(Sample(0), Sample(seam), true, "first.mp3");
    const ClipFigures second = Cut(Sample(seam), std::nullopt, true, "second.mp3");
    GaplessAudio joined = DecodeGapless(dir / "first.mp3");
    const GaplessAudio rest = DecodeGapless(dir / "second.mp3");
    joined.samples.insert(joined.samples.end(), rest.samples.begin(), rest.samples.end());
    joined.announced += rest.announced;
    ExpectPlays(joined, 0, length, first.inStep && second.inStep);
}

TEST_P(RealFileCut, MillisecondsMeanTheSampleRoundedDown) {
    const ClipFigures clip = Cut({1013, false}, CutPoint{1500, false});
    const long from = 1013 * source.rate / 1000;
    const long to = 1500 * source.rate / 1000;
    EXPECT_EQ(clip.startSample, from);
    ExpectPlays(DecodeGapless(dir / "clip.mp3"), from, to, clip.inStep);
}

// A frame cut with an information frame takes the very frames of the window's clip, and
// libmpg123 knows its length before decoding it.
TEST_P(RealFileCut, XingClipHoldsTheFrameCutAndAnnouncesItsLength) {
    TOrvoMP3 engine;
    engine.LoadFile(Data(GetParam().file));
    std::int64_t bytes = 0, ms = 0;
    ASSERT_TRUE(engine.SaveClip(1000, 2000, dir / "plain.mp3", TId3v1Tag{}, bytes, ms));
    const ClipFigures clip = Cut({1000, false}, CutPoint{2000, false}, false);

    const std::vector<Bytes> frames = SplitFrames(ReadFile(dir / "clip.mp3"));
    const Bytes copied = Join(frames.begin() + 1, frames.end());
    const bool sameBitrate = std::all_of(frames.begin() + 1, frames.end(), [&](const Bytes& f) {
        return ReadFrameHeader(f.data())->bitrate == ReadFrameHeader(frames[1].data())->bitrate;
    });
    // The window gives a clip of differing bitrates the same information frame.
    const Bytes plain = ReadFile(dir / "plain.mp3");
    EXPECT_TRUE(plain == (sameBitrate ? copied : Join(frames.begin(), frames.end())));
    const auto info = *ReadFrameHeader(frames[0].data());
    const std::string marker(frames[0].begin() + XingMarkerOffset(info),
                             frames[0].begin() + XingMarkerOffset(info) + 4);
    EXPECT_EQ(marker, sameBitrate ? "Info" : "Xing");

    const GaplessAudio played = DecodeGapless(dir / "clip.mp3");
    ASSERT_TRUE(played.clean);
    EXPECT_EQ(played.announced, played.Length());
    EXPECT_EQ(played.Length(), clip.samples);
}

// From the first frame to the last, the clip declares the source's own delay and padding.
TEST_P(RealFileCut, WholeXingClipPlaysLikeTheSource) {
    const ClipFigures clip = Cut({0, false}, CutPoint{1 << 30, false}, false);
    const GaplessAudio played = DecodeGapless(dir / "clip.mp3");
    // A source that declares no delay plays the decoder's own; the clip declares it.
    const long decoderDelay = GetParam().declaresNoDelay ? 529 : 0;
    ExpectPlays(played, decoderDelay, source.Length(), true);
    EXPECT_EQ(clip.samples, source.Length() - decoderDelay);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RealFileCut, testing::ValuesIn(Fixtures));

// With one granule a frame, libmpg123's rounding hangs on more than the count of frames decoded
// before the first heard one: a clip from each frame of a 16 kHz file either plays the source's
// samples exactly or says that it may not.
TEST(ExactCutRounding, ClipsThatPromiseTheSourceRoundingKeepIt) {
    const std::string file = Data("lame-cbr-mono-16k.mp3");
    const GaplessAudio source = DecodeGapless(file);
    ASSERT_TRUE(source.clean);
    constexpr long Frame = 576, Span = 3000;
    TempFolder dir;
    for (long from = 3 * Frame + 300; from + Span < source.Length(); from += Frame) {
        SCOPED_TRACE(from);
        const ClipFigures clip =
            MakeClip(ExactRequest(file, dir / "clip.mp3", Sample(from), Sample(from + Span)))
                .figures;
        const GaplessAudio played = DecodeGapless(dir / "clip.mp3");
        ASSERT_EQ(played.Length(), Span);
        if (clip.inStep) {
            EXPECT_TRUE(std::equal(played.samples.begin(), played.samples.end(),
                                   source.samples.begin() + from));
        }
    }
}

TEST(ExactCutRefusal, LayerTwoIsAUsageError) {
    TempFolder dir;
    const ClipResult result =
        MakeClip(ExactRequest(Data("twolame-layer2-48k.mp2"), dir / "clip.mp3"));
    EXPECT_EQ(result.failure.kind, Kind::RangeRefused);
    EXPECT_NE(result.failure.about.find("Layer III"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "clip.mp3"));
}

// Silent frames, 1152 samples each at 44.1 kHz, whose side information asks for no reservoir.
Bytes Silent(int count) {
    return Frames(Mpeg1At44k, count, 0);
}

TEST(ExactCutRefusal, StreamsThatWouldPutTheClipOutOfStepWithTheSource) {
    Bytes freeFormat = Silent(1);
    freeFormat[2] = 0x00; // bitrate index 0
    struct Case {
        const char* what;
        Bytes stream;
        long from, to;
        Kind why;
        const char* says;
    } cases[] = {
        {"sample rate changes", Concat({Silent(10), Frames(Mpeg1At48k, 10, 0)}), 0, 20000,
         Kind::StreamRefused, "sample rate changes from 44100 Hz to 48000 Hz at byte 4170"},
        {"free-format frame", Concat({Silent(10), freeFormat, Silent(10)}), 0, 20000,
         Kind::StreamRefused, "free-format frame at byte 4170"},
        {"damaged frame", Concat({Silent(10), Text("junk"), Silent(10)}), 0, 20000,
         Kind::StreamRefused, "damaged data at byte 4170"},
        {"information frame inside",
         Concat({Silent(10), VbrInfoFrame(Mpeg1At44k, "Info", 36), Silent(10)}), 0, 20000,
         Kind::StreamRefused, "information frame inside the stream at byte 4170"},
        {"empty range", Silent(20), 500, 500, Kind::RangeRefused, "range is empty"},
        {"start past the end", Silent(20), 30000, 40000, Kind::RangeRefused, "past the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        WriteFile(dir / "source.mp3", c.stream);
        const ClipResult result = MakeClip(
            ExactRequest(dir / "source.mp3", dir / "clip.mp3", Sample(c.from), Sample(c.to)));
        EXPECT_EQ(result.failure.kind, c.why);
        EXPECT_NE(result.failure.about.find(c.says), std::string::npos) << result.failure.about;
        EXPECT_FALSE(std::filesystem::exists(dir / "clip.mp3"));
    }
}

// What lies past the range does not stand in the way.
TEST(ExactCutRefusal, TroubleAfterTheRangeLeavesTheClipAlone) {
    TempFolder dir;
    WriteFile(dir / "source.mp3", Concat({Silent(10), Text("junk"), Frames(Mpeg1At48k, 10, 0)}));
    const ClipResult clip =
        MakeClip(ExactRequest(dir / "source.mp3", dir / "clip.mp3", Sample(1000), Sample(3000)));
    EXPECT_FALSE(clip.failure);
    EXPECT_EQ(clip.figures.samples, 2000);
    const GaplessAudio played = DecodeGapless(dir / "clip.mp3");
    EXPECT_TRUE(played.clean);
    EXPECT_EQ(played.Length(), 2000);
}

TEST(ExactCutRefusal, AnOutputThatCannotBeCreatedIsNotWritten) {
    TempFolder dir;
    WriteFile(dir / "source.mp3", Silent(20));
    for (const std::string& output : {dir / "source.mp3", dir.Path(), dir / "none/clip.mp3"}) {
        EXPECT_TRUE(
            MakeClip(ExactRequest(dir / "source.mp3", output, Sample(0), Sample(5000))).failure)
            << output;
    }
    EXPECT_TRUE(ReadFile(dir / "source.mp3") == Silent(20));
}

} // namespace
