/*
 * Tests lossless gain editing of Layer III files. Whole-file steps must scale the decoded sound
 * exactly and touch only the gain fields and CRCs. Repeated changes add up into an undo record
 * that restores the source byte for byte. Files the edit cannot handle are refused and left
 * unchanged. The tests also cover the undo text format and APE tag reading, round trips with the
 * external mp3gain tool, and fades. Helpers walk a file's audio frames into WalkedFrame records so
 * that two versions can be compared frame by frame, bit by bit.
 */
#include "engine/GainChange.h"
#include "engine/ApeTag.h"
#include "engine/Fade.h"
#include "engine/FrameWalker.h"
#include "engine/GainUndo.h"
#include "engine/GlobalGain.h"
#include "engine/SideInfo.h"
#include "engine/StreamLayout.h"
#include "support/FloatDecode.h"
#include "support/RealFiles.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

using namespace snipora;

namespace {

// Layer III in every version, mono and stereo, with and without CRC, behind tags and an
// information frame.
const char* const GainFiles[] = {"lame-cbr-stereo-44k.mp3", "lame-cbr-mono-44k.mp3",
                                 "lame-cbr-mpeg2-22k.mp3",  "lame-vbr-mono-8k.mp3",
                                 "lame-crc-stereo-44k.mp3", "lame-crc-mono-22k.mp3",
                                 "lame-crc-stereo-22k.mp3", "ffmpeg-cbr-stereo-44k.mp3"};

// One audio frame as the walker found it: its byte offset in the file, its parsed header, and a
// copy of its bytes.
struct WalkedFrame {
    std::int64_t start;
    FrameInfo info;
    Bytes bytes;
};

// Walks from the first frame up to the end of the audio, before any trailing tags, and keeps only
// units with bytes, copying them because the walker's pointer does not outlive the next step.
std::vector<WalkedFrame> AudioFrames(const std::string& file) {
    SourceFile source(file);
    const StreamStart start = FindFirstFrame(source);
    FrameWalker walk(source, start.FirstFrame(), AudioEnd(source.Size(), FindTrailingTags(source)));
    std::vector<WalkedFrame> frames;
    while (!walk.AtEnd()) {
        const StreamUnit unit = walk.StepFrame();
        if (unit.length > 0)
            frames.push_back({unit.start, unit.frame, Bytes(unit.bytes, unit.bytes + unit.length)});
    }
    return frames;
}

// The stored CRC is the big-endian 16-bit word at bytes 4 and 5, just after the four header bytes.
bool CrcHolds(const WalkedFrame& frame) {
    return FrameCrc(frame.info, frame.bytes.data()) == ((frame.bytes[4] << 8) | frame.bytes[5]);
}

// Where the bits of two versions of a frame differ outside the gain fields and the CRC.
std::vector<int> BitsChangedElsewhere(const WalkedFrame& before, const WalkedFrame& after) {
    // The CRC flag shifts where the side information, and so the gain fields, start, so
    // FindGainFields needs it.
    const bool crc = HasCrc(before.bytes.data());
    const GainFields fields = FindGainFields(before.info, crc);
    std::vector<int> elsewhere;
    for (std::size_t byte = 0; byte < before.bytes.size(); ++byte)
        for (int bit = 0; bit < 8; ++bit) {
            const int at = static_cast<int>(byte) * 8 + bit;
            // Bits are numbered from the most significant bit of each byte, so bit 0 of byte 1 is
            // position 8. This matches the start positions that FindGainFields gives.
            if (((before.bytes[byte] ^ after.bytes[byte]) >> (7 - bit) & 1) == 0)
                continue;
            // Each gain field is taken as 8 bits starting at its recorded bit position; only the
            // first fields.count entries are filled.
            const bool inGain =
                std::any_of(fields.bits.begin(), fields.bits.begin() + fields.count,
                            [&](int start) { return at >= start && at < start + 8; });
            // The two CRC bytes may change along with the gains, so they are not counted as
            // changed elsewhere.
            const bool inCrc = crc && (byte == 4 || byte == 5);
            if (!inGain && !inCrc)
                elsewhere.push_back(at);
        }
    return elsewhere;
}

// Reads the whole file as text and turns it into bytes, for byte-for-byte comparison.
Bytes FileBytes(const std::string& name) {
    const std::string text = ReadText(name);
    return Bytes(text.begin(), text.end());
}

} // namespace

TEST(GainChange, ScalesTheDecodedSoundExactlyAndChangesNothingButTheGainFields) {
    constexpr int Steps = 2;
    // Each gain step scales the amplitude by 2^(1/4), so 2 steps give 2^0.5, about 1.414.
    const double factor = std::pow(2.0, Steps / 4.0);
    for (const char* name : GainFiles) {
        SCOPED_TRACE(name);
        TempFolder dir;
        const std::string louder = dir / "louder.mp3";
        const GainEditResult result = ApplyGainSteps(Fixture(name), louder, Steps);
        ASSERT_FALSE(result.failure) << result.failure.Text();
        // The lowest gain field is expected to rise by exactly the number of steps, since every
        // field moves by the same amount.
        EXPECT_EQ(result.lowest, result.lowestBefore + Steps);

        const std::vector<WalkedFrame> source = AudioFrames(Fixture(name));
        const std::vector<WalkedFrame> changed = AudioFrames(louder);
        // The edit must keep every frame in place and at its length, so the two walks must line up
        // index by index.
        ASSERT_EQ(changed.size(), source.size());
        for (std::size_t i = 0; i < source.size(); ++i) {
            ASSERT_EQ(changed[i].start, source[i].start) << "frame " << i;
            ASSERT_EQ(changed[i].bytes.size(), source[i].bytes.size()) << "frame " << i;
            EXPECT_EQ(BitsChangedElsewhere(source[i], changed[i]), std::vector<int>{}) << i;
            if (HasCrc(source[i].bytes.data())) {
                // A frame's CRC must stay exactly as valid or invalid as it was in the source.
                EXPECT_EQ(CrcHolds(changed[i]), CrcHolds(source[i])) << "frame " << i;
            }
        }

        const FloatSound before = DecodeFloat(Fixture(name));
        const FloatSound after = DecodeFloat(louder);
        ASSERT_EQ(after.samples.size(), before.samples.size());
        ASSERT_FALSE(before.samples.empty());
        double worst = 0.0;
        for (std::size_t i = 0; i < before.samples.size(); ++i)
            worst = std::max(worst, std::abs(after.samples[i] - factor * before.samples[i]));
        // Scaling by a power of two through the gain field is exact in the decoder, so only float
        // rounding separates the two signals.
        EXPECT_LT(worst, 1e-5);
    }
}

// The CRC check above is only meaningful if FrameCrc agrees with the CRCs the encoder wrote, which
// these fixtures confirm.
TEST(GainChange, LameWritesCrcsThatTheFrameCrcConfirms) {
    for (const WalkedFrame& frame : AudioFrames(Fixture("lame-crc-stereo-22k.mp3")))
        ASSERT_TRUE(CrcHolds(frame));
    for (const WalkedFrame& frame : AudioFrames(Fixture("lame-crc-mono-44k.mp3")))
        ASSERT_TRUE(CrcHolds(frame));
}

// Worked: +3 then -5 is a net change of -2, so the undo record must hold +2 for both channels.
// Restoring from it must also remove the tag that was added, giving back the source exactly.
TEST(GainChange, ChangesAddUpAndUndoGivesBackTheSourceByteForByte) {
    for (const char* name : GainFiles) {
        SCOPED_TRACE(name);
        TempFolder dir;
        const std::string work = dir / "work.mp3";
        std::filesystem::copy_file(Fixture(name), work);
        ASSERT_FALSE(ApplyGainSteps(work, work, 3).failure);
        ASSERT_FALSE(ApplyGainSteps(work, work, -5).failure);
        SourceFile tagged(work);
        const std::optional<ApeTag> tag = ReadTrailingApeTag(tagged);
        ASSERT_TRUE(tag);
        ASSERT_NE(tag->Find("mp3gain_undo"), nullptr);
        EXPECT_EQ(tag->Find("mp3gain_undo")->value, "+002,+002,N");

        const GainEditResult undone = UndoGainChange(work, work);
        ASSERT_FALSE(undone.failure) << undone.failure.Text();
        EXPECT_EQ(FileBytes(work), FileBytes(Fixture(name)));
    }
}

TEST(GainChange, RefusesWhatItCannotChangeAndLeavesTheFileAsItWas) {
    // A header whose bitrate index is zero, followed by 400 zero bytes, repeated 20 times.
    Bytes freeFormat = Repeat(Bytes{0xFF, 0xFB, 0x00, 0x44} + Bytes(400, 0), 20);
    struct Case {
        const char* what;
        Bytes file;
        int steps;
        FileFailure::Kind kind;
    };
    // The gain field has a fixed range, so a shift of +100 or -200 cannot fit every frame and must
    // be refused as a whole.
    const Case cases[] = {
        {"Layer II", FileBytes(Fixture("twolame-layer2-48k.mp2")), 2,
         FileFailure::Kind::StreamRefused},
        {"free format", freeFormat, 2, FileFailure::Kind::StreamRefused},
        {"past the top of the field", FileBytes(EightSeconds), 100,
         FileFailure::Kind::StreamRefused},
        {"below the bottom of the field", FileBytes(EightSeconds), -200,
         FileFailure::Kind::StreamRefused},
        {"no audio", Text("just some text, long enough to be looked at"), 2,
         FileFailure::Kind::NotMp3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string file = WriteFile(dir / "file.mp3", c.file);
        const GainEditResult result = ApplyGainSteps(file, file, c.steps);
        EXPECT_EQ(result.failure.kind, c.kind) << result.failure.Text();
        // Refusals must leave the file's bytes as they were and must leave no temporary file in
        // the folder.
        EXPECT_EQ(FileBytes(file), c.file);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"file.mp3"});
    }
}

TEST(GainChange, UndoRefusesAFileThatRecordsNoChange) {
    TempFolder dir;
    const std::string file = dir / "plain.mp3";
    std::filesystem::copy_file(EightSeconds, file);
    // A file with no undo record has nothing to take back, so it is refused as out of range and
    // left unchanged.
    EXPECT_EQ(UndoGainChange(file, file).failure.kind, FileFailure::Kind::RangeRefused);
    EXPECT_EQ(FileBytes(file), FileBytes(EightSeconds));
}

TEST(GainUndoText, ReadsWhatTheOlderToolWritesAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<GainUndo> undo;
    };
    // The text is a signed three-digit left value, a comma, the right value, a comma and N or W
    // for wrapped. Any other letter, a missing or extra part, a value out of range, or empty text
    // gives nothing.
    const Case cases[] = {
        {"+003,+003,N", GainUndo{3, 3, false}},
        {"-002,-004,W", GainUndo{-2, -4, true}},
        {"+003,+003,X", std::nullopt},
        {"+003,+003", std::nullopt},
        {"+003,+003,N trailing", std::nullopt},
        {"+999,+003,N", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<GainUndo> undo = ParseGainUndo(c.text);
        ASSERT_EQ(undo.has_value(), c.undo.has_value()) << c.text;
        if (undo) {
            EXPECT_EQ(undo->left, c.undo->left) << c.text;
            EXPECT_EQ(undo->right, c.undo->right) << c.text;
            EXPECT_EQ(undo->wrapped, c.undo->wrapped) << c.text;
            // Every accepted text must format back to the very same string.
            EXPECT_EQ(FormatGainUndo(*undo), c.text);
        }
    }
}

// Item keys are matched without regard to case, so setting "mp3gain_undo" replaces "MP3GAIN_UNDO".
// That leaves two items, and the later value wins. The tag starts right after the 100 filler
// bytes.
TEST(ApeTagFile, KeepsOtherItemsAndIgnoresATagWhoseSizesDoNotFit) {
    ApeTag tag;
    tag.Set("Artist", "Someone");
    tag.Set("MP3GAIN_UNDO", "+001,+001,N");
    tag.Set("mp3gain_undo", "+002,+002,N");
    const std::vector<std::uint8_t> rendered = RenderApeTag(tag);
    TempFolder dir;
    {
        const std::string file = WriteFile(dir / "tagged", Bytes(100, 0x55) + rendered);
        SourceFile source(file);
        const std::optional<ApeTag> read = ReadApeTag(source, source.Size());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->offset, 100);
        ASSERT_EQ(read->items.size(), 2u);
        EXPECT_EQ(read->Find("artist")->value, "Someone");
        EXPECT_EQ(read->Find("MP3GAIN_UNDO")->value, "+002,+002,N");
    }
    // A footer claiming more than the file holds, and items running past the tag.
    Bytes tooLarge = Bytes(100, 0x55) + rendered;
    // Byte 12 of the 32-byte APE footer lies in its tag size field, so this enlarges the size the
    // footer claims.
    tooLarge[tooLarge.size() - 32 + 12] = 0xFF;
    Bytes itemPastEnd = Bytes(100, 0x55) + rendered;
    // Overwrites byte 32 of the rendered tag, making an item's size run past the tag, which must
    // make the whole tag unreadable.
    itemPastEnd[100 + 32] = 0xF0;
    for (const Bytes& bytes : {tooLarge, itemPastEnd}) {
        const std::string file = WriteFile(dir / "broken", bytes);
        SourceFile source(file);
        EXPECT_FALSE(ReadApeTag(source, source.Size()));
    }
}

// The older lossless gain tool reads what we record and we take back what it changed. It moves
// the gain of silent granules too, holding them at the field's top, so its own undo is not exact
// there; what both undos must give back exactly is the sound.
TEST(GainChange, TheOlderToolAndThisOneUndoEachOther) {
    // The round trip needs the external mp3gain command; without it the test is skipped rather
    // than failed.
    if (std::system("command -v mp3gain >/dev/null") != 0)
        GTEST_SKIP() << "mp3gain is not installed";
    for (const char* name : GainFiles) {
        SCOPED_TRACE(name);
        TempFolder dir;
        const std::vector<float> source = DecodeFloat(Fixture(name)).samples;
        const std::string ours = dir / "ours.mp3";
        const GainEditResult result = ApplyGainSteps(Fixture(name), ours, 2);
        ASSERT_FALSE(result.failure) << result.failure.Text();
        const ToolOutcome shown = RunShellCommand(dir, ToolCommand("mp3gain", {"-s", "c", ours}));
        // mp3gain must report the same highest gain field that this edit reports, showing both
        // read the fields alike.
        EXPECT_NE(shown.out.find("Max mp3 global gain field: " + std::to_string(result.highest)),
                  std::string::npos)
            << shown.out;
        // mp3gain's undo of our +2 must restore the decoded sound exactly, which proves it reads
        // our undo record.
        ASSERT_EQ(RunShellCommand(dir, ToolCommand("mp3gain", {"-u", ours})).status, 0);
        EXPECT_TRUE(DecodeFloat(ours).samples == source);

        const std::string theirs = dir / "theirs.mp3";
        std::filesystem::copy_file(Fixture(name), theirs);
        // mp3gain applies 3 steps of its own; our undo must take them back from the record it
        // wrote.
        ASSERT_EQ(RunShellCommand(dir, ToolCommand("mp3gain", {"-g", "3", theirs})).status, 0);
        ASSERT_FALSE(DecodeFloat(theirs).samples == source);
        const GainEditResult taken = UndoGainChange(theirs, theirs);
        ASSERT_FALSE(taken.failure) << taken.failure.Text();
        EXPECT_TRUE(DecodeFloat(theirs).samples == source);
        // The size check shows our undo also drops the tag that mp3gain added.
        EXPECT_EQ(std::filesystem::file_size(theirs), std::filesystem::file_size(Fixture(name)));
    }
}

namespace {

// Mean power of the samples in dB. The 1e-30 keeps the logarithm finite on silence, where the
// result is -300 dB.
double PowerDb(const std::vector<float>& samples, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return 10 * std::log10(sum / static_cast<double>(count) + 1e-30);
}

} // namespace

TEST(Fade, FramesOutsideStayAndTheLevelInsideFollowsTheCurve) {
    constexpr double InMs = 1000.0;
    constexpr double OutMs = 1500.0;
    const std::string name = Fixture("lame-cbr-stereo-44k.mp3");
    TempFolder dir;
    const std::string faded = dir / "faded.mp3";
    const GainEditResult result = ApplyFade(name, faded, {InMs, OutMs});
    ASSERT_FALSE(result.failure) << result.failure.Text();

    const std::vector<WalkedFrame> source = AudioFrames(name);
    const std::vector<WalkedFrame> changed = AudioFrames(faded);
    ASSERT_EQ(changed.size(), source.size());
    double totalMs = 0.0;
    for (const WalkedFrame& frame : source)
        totalMs += frame.info.duration;
    double startMs = 0.0;
    int untouched = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const double endMs = startMs + source[i].info.duration;
        EXPECT_EQ(BitsChangedElsewhere(source[i], changed[i]), std::vector<int>{}) << i;
        // Frames lying wholly after the fade-in and before the fade-out must be byte-for-byte
        // unchanged.
        if (startMs >= InMs && endMs <= totalMs - OutMs) {
            EXPECT_EQ(changed[i].bytes, source[i].bytes) << "frame " << i;
            ++untouched;
        }
        startMs = endMs;
    }
    EXPECT_GT(untouched, 0);

    // The decoder's output granule k overlaps the coded granules k - 1 and k, so it is held to
    // the curve over that span. Where the curve lies below -24 dB it falls by more than a step
    // per granule, and whole steps of the neighbours' overlap leave up to 1.7 dB.
    const FloatSound before = DecodeFloat(name);
    const FloatSound after = DecodeFloat(faded);
    ASSERT_EQ(after.samples.size(), before.samples.size());
    // A granule is 576 samples per channel, interleaved, so a stereo granule spans 1152 floats.
    const auto granule = static_cast<std::size_t>(576 * before.channels);
    // At 44.1 kHz a granule lasts 576000 / 44100, about 13.06 ms.
    const double granuleMs = 576 * 1000.0 / static_cast<double>(before.rate);
    double worst = 0.0;
    // k starts at 1 because the span reaches back to coded granule k - 1; the bound keeps the
    // whole granule inside the samples.
    for (std::size_t k = 1; (k + 1) * granule <= before.samples.size(); ++k) {
        const double spanStart = (static_cast<double>(k) - 1.0) * granuleMs;
        // The expected change is the curve averaged over the two-granule span that starts at
        // granule k - 1.
        const double curve = FadeCurveDb({InMs, OutMs}, totalMs, spanStart, 2 * granuleMs);
        const double sourceDb = PowerDb(before.samples, k * granule, granule);
        // Deep into the fade, and on near-silent source, the step resolution and the noise floor
        // dominate, so those granules are not held to the curve.
        if (curve < -24.0 || sourceDb < -60.0)
            continue;
        worst = std::max(worst,
                         std::abs(PowerDb(after.samples, k * granule, granule) - sourceDb - curve));
    }
    // Allows the 1.7 dB bound given above less a margin; the largest error measured over the
    // remaining granules must stay within 1.6 dB.
    EXPECT_LE(worst, 1.6);
}
