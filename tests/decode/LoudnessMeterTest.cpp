/*
 * Measures loudness figures of MP3 files made from sine segments and checks them against known
 * values. Each signal is synthesized segment by segment, joined and encoded once per suite, then
 * looked up by name. MeasureLoudness yields a measure whose Figures give integrated loudness,
 * peaks, length and range. A MeasureRange in milliseconds limits the measurement, and
 * LoudnessMeasure::Together pools several files into one album figure.
 */
#include "decode/LoudnessMeter.h"
#include "support/RealFiles.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace snipora;

namespace {

// A 1 kHz stereo sine in segments of (seconds, dBFS per channel), as the minimum test signals for
// loudness meters describe them, encoded by lame at 320 kbit/s.
struct Segment {
    double seconds;
    double dbfs;
};

// Each segment becomes its own 48 kHz 16-bit stereo WAV. One sox call then joins them in order
// into a WAV on its output, piped into the encoder. Any failed command returns an empty path,
// which File reports.
std::string EncodeSine(const TempFolder& dir, const std::string& name,
                       const std::vector<Segment>& segments) {
    std::string parts;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::string part = dir / (name + std::to_string(i) + ".wav");
        const std::string sox =
            ToolCommand("sox", {"-n", "-r", "48000", "-c", "2", "-b", "16", part, "synth",
                                std::to_string(segments[i].seconds), "sine", "1000", "gain",
                                std::to_string(segments[i].dbfs)});
        if (RunShellCommand(dir, sox).status != 0)
            return {};
        parts += " " + ShellQuoted(part);
    }
    const std::string mp3 = dir / (name + ".mp3");
    const std::string encode = "sox" + parts + " -t wav - | " +
                               ToolCommand("lame", {"--silent", "-b", "320", "--cbr", "-", mp3});
    return RunShellCommand(dir, encode).status == 0 ? mp3 : std::string{};
}

// A missing measure is recorded as a failure, but zeroed figures are returned so the calling test
// can go on.
LoudnessFigures Measure(const std::string& file, const MeasureRange& range = {}) {
    SourceFile source(file);
    const std::optional<LoudnessMeasure> measure = MeasureLoudness(source, range);
    EXPECT_TRUE(measure) << file;
    return measure ? measure->Figures() : LoudnessFigures{};
}

// The test signals are made once for all the cases that use them.
class LoudnessSignals : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The folder is created on the heap so it outlives every test in the suite, and it is
        // deleted in TearDownTestSuite.
        dir = new TempFolder;
        const std::map<std::string, std::vector<Segment>> signals = {
            {"case1", {{20, -23}}},
            {"case2", {{20, -33}}},
            {"case3", {{10, -36}, {60, -23}, {10, -36}}},
            {"case4", {{10, -72}, {10, -36}, {60, -23}, {10, -36}, {10, -72}}},
            {"case5", {{20, -26}, {20.1, -20}, {20, -26}}},
        };
        for (const auto& [name, segments] : signals)
            files[name] = EncodeSine(*dir, name, segments);
    }
    static void TearDownTestSuite() {
        delete dir;
        files.clear();
    }
    // operator[] creates an empty entry for an unknown name, so a misspelt name is reported just
    // like a failed encoding.
    static const std::string& File(const std::string& name) {
        if (files[name].empty())
            ADD_FAILURE() << "sox or lame could not make " << name;
        return files[name];
    }

    static TempFolder* dir;
    static std::map<std::string, std::string> files;
};

TempFolder* LoudnessSignals::dir = nullptr;
std::map<std::string, std::string> LoudnessSignals::files;

} // namespace

// Cases 3 to 5 only reach -23 if the measurement gates the quieter segments out. Case 4's -72 dB
// segments are also below the -70 LUFS absolute gate of the standard.
TEST_F(LoudnessSignals, MeasuresTheMinimumTestSignalsWithinATenthOfAnLu) {
    const std::pair<const char*, double> cases[] = {
        {"case1", -23.0}, {"case2", -33.0}, {"case3", -23.0}, {"case4", -23.0}, {"case5", -23.0}};
    for (const auto& [name, lufs] : cases)
        EXPECT_NEAR(Measure(File(name)).integrated, lufs, 0.1) << name;
}

TEST_F(LoudnessSignals, PeaksAndLengthAreThoseOfTheSignal) {
    const LoudnessFigures figures = Measure(File("case1"));
    // The tone's amplitude is set to -23 dBFS, so both peaks read about -23 in decibels.
    EXPECT_NEAR(20 * std::log10(figures.truePeak), -23.0, 0.2);
    EXPECT_NEAR(20 * std::log10(figures.samplePeak), -23.0, 0.2);
    EXPECT_LE(figures.samplePeak, figures.truePeak);
    // lame's delay and padding lengthen the stream by less than two frames' worth.
    EXPECT_NEAR(figures.seconds, 20.0, 0.1);
    // A steady tone has no loudness spread, so its range is about 0 LU.
    EXPECT_NEAR(figures.range, 0.0, 0.1);
}

TEST_F(LoudnessSignals, ARangeIsMeasuredAloneFromItsFirstSample) {
    // The loud middle of case 5 alone, and a range running past the end of the audio.
    const LoudnessFigures middle = Measure(File("case5"), {22000.0, 38000.0});
    EXPECT_NEAR(middle.integrated, -20.0, 0.1);
    EXPECT_NEAR(middle.seconds, 16.0, 0.001);
    // The end at 1e9 ms lies far past the audio. It stops at the stream's end, about 60.1 s plus
    // the encoder's padding, which leaves about 15.1 s.
    const LoudnessFigures tail = Measure(File("case5"), {45000.0, 1e9});
    EXPECT_NEAR(tail.integrated, -26.0, 0.1);
    EXPECT_NEAR(tail.seconds, 15.1, 0.1);
}

TEST_F(LoudnessSignals, AnAlbumIsGatedOverTheBlocksOfAllItsFiles) {
    SourceFile one(File("case1"));
    SourceFile two(File("case2"));
    std::optional<LoudnessMeasure> a = MeasureLoudness(one);
    std::optional<LoudnessMeasure> b = MeasureLoudness(two);
    ASSERT_TRUE(a && b);
    const LoudnessMeasure* both[] = {&*a, &*b};
    const LoudnessFigures album = LoudnessMeasure::Together(both);
    // The mean power of -23 and -33 LUFS for equal lengths, not the mean of the figures.
    EXPECT_NEAR(album.integrated, 10 * std::log10((std::pow(10, -2.3) + std::pow(10, -3.3)) / 2),
                0.1);
    EXPECT_NEAR(album.seconds, a->Figures().seconds + b->Figures().seconds, 1e-9);
}

TEST(LoudnessMeter, SilenceHasNoLoudnessAndANonMp3FileNoMeasure) {
    TempFolder dir;
    // The file holds 200 silent MPEG-1 frames at 44.1 kHz of 1152 samples each, 200 × 1152 / 44100
    // ≈ 5.22 s.
    const std::string silence =
        WriteFile(dir / "silence.mp3", Repeat(SilentFrame(Mpeg1At44k), 200));
    const LoudnessFigures figures = Measure(silence);
    // Silence must give minus infinity, not a finite floor or NaN.
    EXPECT_EQ(figures.integrated, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(figures.truePeak, 0.0);
    EXPECT_NEAR(figures.seconds, 200 * 1152 / 44100.0, 1e-9);
    SourceFile text(WriteFile(dir / "text.mp3", "not an MP3 file at all, just words"));
    EXPECT_FALSE(MeasureLoudness(text));
}

TEST(LoudnessMeter, MeasuresEveryVersionAndChannelCount) {
    // Every fixture must give a finite loudness and more than a second of audio.
    for (const char* name : RealFiles) {
        const LoudnessFigures figures = Measure(Fixture(name));
        EXPECT_TRUE(std::isfinite(figures.integrated)) << name;
        EXPECT_GT(figures.seconds, 1.0) << name;
    }
}
