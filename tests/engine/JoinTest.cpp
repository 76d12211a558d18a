// Joins files built byte by byte, to show which frames go where and what the information frame
// says, and real lame files, to show that decoders play the declared length.
#include "engine/Join.h"

#include "engine/Crc16.h"
#include "engine/FrameWalker.h"
#include "engine/GaplessInfo.h"
#include "engine/StreamLayout.h"
#include "engine/XingFrame.h"
#include "support/GaplessDecoder.h"
#include "support/RealFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using namespace snipora;

// MPEG-1 Layer III at 44.1 kHz, 160 kbit/s: 522-byte frames, so a stream of them and of
// Mpeg1At44k has two bitrates.
constexpr Header Mpeg1At44k160 = {0xFF, 0xFB, 0xA0, 0x44};

// Builds a constant-bitrate information frame on the 44.1 kHz header, declaring the given encoder
// delay and padding in its LAME extension.
Bytes InfoFrameDeclaring(std::int32_t delay, std::int32_t padding) {
    XingTag tag;
    tag.constantBitrate = true;
    tag.lame.emplace();
    std::memcpy(tag.lame->encoder.data(), "LAME3.100", 9);
    tag.lame->delay = delay;
    tag.lame->padding = padding;
    return BuildXingFrame(Mpeg1At44k.data(), tag);
}

// The audio frames of a file, back to back, and its information frame's tag.
struct Walked {
    Bytes frames;
    std::optional<XingTag> tag;
};

// Collects the bytes of every unit the walker steps over between the first frame and the end of
// the audio, together with the tag read from the information frame.
Walked Walk(const std::string& file) {
    SourceFile source(file);
    const StreamStart start = FindFirstFrame(source);
    Walked walked;
    walked.tag = ReadGaplessInfo(source, start.FirstFrame()).xing;
    FrameWalker walk(source, start.FirstFrame(), AudioEnd(source.Size(), FindTrailingTags(source)));
    while (!walk.AtEnd()) {
        const WalkStep unit = walk.Step();
        walked.frames.insert(walked.frames.end(), unit.bytes, unit.bytes + unit.length);
    }
    return walked;
}

// Each test gets a fresh folder; Input writes a named file into it and returns its path.
class Join : public testing::Test {
protected:
    std::string Input(const std::string& name, const Bytes& bytes) {
        return WriteFile(dir / name, bytes);
    }
    TempFolder dir;
};

TEST_F(Join, PutsTheFramesBehindOneInformationFrameThatCountsThem) {
    const Bytes framesA = Frames(Mpeg1At44k, 5, 1);
    const Bytes framesB = Frames(Mpeg1At44k160, 3, 10);
    const Bytes tag = Id3v2Tag(40);
    Id3v1Texts id3v1;
    id3v1.Title = "a";
    JoinRequest request;
    request.inputs = {
        Input("a.mp3", Concat({tag, InfoFrameDeclaring(576, 1000), framesA, Id3v1Tag(id3v1)})),
        Input("b.mp3", Concat({InfoFrameDeclaring(576, 300), framesB, ApeFooter()})),
    };
    request.leadingTag = tag;
    request.output = dir / "joined.mp3";

    const JoinResult result = JoinFiles(request);
    ASSERT_TRUE(result) << result.failure.Text();

    const Bytes joined = ReadFile(request.output);
    const Walked walked = Walk(request.output);
    EXPECT_TRUE(walked.frames == framesA + framesB) << "only audio frames, in order";
    ASSERT_TRUE(std::equal(tag.begin(), tag.end(), joined.begin()));
    // Whatever is left besides the leading tag and the audio frames must be the one information
    // frame. So the inputs' own tags and information frames must all have been dropped.
    const std::size_t infoLength = joined.size() - tag.size() - framesA.size() - framesB.size();
    EXPECT_EQ(infoLength, static_cast<std::size_t>(result.figures.infoBytes))
        << "the inputs' ID3v1 and APE tags are left out";

    ASSERT_TRUE(walked.tag && walked.tag->lame);
    EXPECT_FALSE(walked.tag->constantBitrate) << "two bitrates";
    // 5 frames from the first input plus 3 from the second make 8.
    EXPECT_EQ(walked.tag->frames, 8u);
    EXPECT_EQ(walked.tag->bytes, infoLength + framesA.size() + framesB.size());
    EXPECT_EQ(walked.tag->lame->delay, 576) << "the first input's";
    EXPECT_EQ(walked.tag->lame->padding, 300) << "the last input's";
    const Bytes audio = framesA + framesB;
    EXPECT_EQ(walked.tag->lame->musicCrc, Crc16(0, audio.data(), audio.size()));
    // Worked: 8 × 1152 = 9216 samples, less the first input's delay of 576 and the last input's
    // padding of 300, gives 8340.
    EXPECT_EQ(result.figures.samples, 8 * 1152 - 576 - 300);

    ASSERT_EQ(result.figures.inputs.size(), 2u);
    const JoinedInput& second = result.figures.inputs[1];
    EXPECT_EQ(second.firstByte,
              static_cast<std::int64_t>(tag.size() + infoLength + framesA.size()));
    EXPECT_EQ(second.frames, 3);
    // Worked: the first input's 5 frames give 5760 samples. Starting the count after the joined
    // stream's 576-sample delay and then passing the second input's own 576-sample delay leaves
    // the second input's audio at 5760.
    EXPECT_EQ(second.startSample, 5 * 1152 - 576 + 576) << "its own audio, after its delay";
}

TEST_F(Join, AnInputWithoutGaplessFactsCountsAsAFrameClipDoes) {
    // No information frame: no delay of its own; the decoder's delay ends it.
    JoinRequest request;
    request.inputs = {Input("a.mp3", Frames(Mpeg1At44k, 4)), Input("b.mp3", Frames(Mpeg1At44k, 2))};
    request.output = dir / "joined.mp3";
    const JoinResult result = JoinFiles(request);
    ASSERT_TRUE(result) << result.failure.Text();
    EXPECT_EQ(result.figures.delay, 0);
    // With no declared delay or padding, the only gap to trim at the end is the decoder's own
    // delay, so the padding equals DecoderDelay.
    EXPECT_EQ(result.figures.padding, DecoderDelay);
    EXPECT_TRUE(Walk(request.output).tag->constantBitrate);
    // No delays are declared, so the second input starts right after the first's 4 × 1152 = 4608
    // samples.
    EXPECT_EQ(result.figures.inputs[1].startSample, 4 * 1152);
}

struct Refusal {
    const char* name;
    Bytes second; // empty: the file is not there
    FileFailure::Kind kind;
    const char* says;
};

TEST_F(Join, RefusesInputsThatDoNotPlayAsOneStreamAndWritesNothing) {
    using Kind = FileFailure::Kind;
    // Each entry changes one property of the second input. The midway case names byte 1251 because
    // three 417-byte frames come before the 48 kHz ones.
    const Refusal refusals[] = {
        {"another sample rate", Frames(Mpeg1At48k, 3), Kind::StreamRefused, "48000 Hz"},
        {"mono", Frames({0xFF, 0xFB, 0x90, 0xC4}, 3), Kind::StreamRefused, "mono"},
        {"dual channel", Frames({0xFF, 0xFB, 0x90, 0x84}, 3), Kind::StreamRefused, "dual channel"},
        {"Layer II", Frames({0xFF, 0xFD, 0x90, 0x44}, 3), Kind::StreamRefused, "Layer 2"},
        {"MPEG-2", Frames({0xFF, 0xF3, 0x80, 0x44}, 3), Kind::StreamRefused, "MPEG-2"},
        {"free format", Concat({{0xFF, 0xFB, 0x00, 0x44}, Bytes(600, 0)}), Kind::StreamRefused,
         "free-format"},
        {"another rate midway", Frames(Mpeg1At44k, 3) + Frames(Mpeg1At48k, 3), Kind::StreamRefused,
         "a frame at byte 1251 is at 48000 Hz"},
        {"no MP3", Text("just some text, long enough to be looked at"), Kind::NotMp3, "not an MP3"},
        {"only an information frame", InfoFrameDeclaring(576, 0), Kind::NoAudio, "no audio"},
        {"not there", {}, Kind::SourceNotOpened, "second.mp3"},
    };
    const std::string first = Input("first.mp3", Frames(Mpeg1At44k, 4));
    const std::string output = WriteFile(dir / "out.mp3", Text("old"));
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const std::string second = dir / "second.mp3";
        std::filesystem::remove(second);
        if (!refusal.second.empty())
            WriteFile(second, refusal.second);
        // The faulty file is placed between two good inputs, so the refusal must come from
        // checking it, not from where it stands.
        const JoinResult result = JoinFiles({{first, second, first}, {}, {}, output});
        EXPECT_EQ(result.failure.kind, refusal.kind);
        EXPECT_NE(result.failure.about.find(refusal.says), std::string::npos)
            << result.failure.about;
        if (refusal.kind == Kind::StreamRefused || refusal.kind == Kind::NotMp3) {
            EXPECT_TRUE(result.failure.about.starts_with(second)) << "names the input";
        }
        // A refused join must leave the existing output file untouched.
        EXPECT_EQ(ReadText(output), "old");
    }
    // The output path is also one of the inputs, which is refused before anything is written.
    const JoinResult same = JoinFiles({{first, output}, {}, {}, first});
    EXPECT_EQ(same.failure.kind, FileFailure::Kind::SameFile);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"first.mp3", "out.mp3"}))
        << "no file left behind";
}

// lame files of 8 s CBR and VBR at 44.1 kHz: what decoders play of the joined file is what
// its information frame declares, and the seam adds the first's padding and the second's delay.
TEST_F(Join, DecodersPlayTheDeclaredLengthOfJoinedLameFiles) {
    const std::vector<std::vector<std::string>> cases = {
        {Fixture("lame-cbr-stereo-44k.mp3"), Fixture("lame-vbr-stereo-44k.mp3")},
        {Fixture("lame-vbr-stereo-44k.mp3"), Fixture("lame-vbr-stereo-44k.mp3"),
         Fixture("lame-cbr-stereo-44k.mp3")},
    };
    for (const auto& inputs : cases) {
        JoinRequest request;
        request.inputs = inputs;
        request.output = dir / "joined.mp3";
        const JoinResult result = JoinFiles(request);
        ASSERT_TRUE(result) << result.failure.Text();

        const GaplessAudio joined = DecodeGapless(request.output);
        ASSERT_TRUE(joined.clean);
        // Decoders must play exactly the sample count the join reports, and the information frame
        // must announce that same count.
        EXPECT_EQ(joined.Length(), result.figures.samples);
        EXPECT_EQ(joined.announced, result.figures.samples);
        std::int64_t expected = 0;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const JoinedInput& input = result.figures.inputs[i];
            EXPECT_EQ(DecodeGapless(inputs[i]).Length(), input.samples);
            expected += input.samples;
            if (i > 0)
                expected += result.figures.inputs[i - 1].padding + input.delay;
        }
        EXPECT_EQ(result.figures.samples, expected);
    }
}

} // namespace
