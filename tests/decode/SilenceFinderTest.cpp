#include "decode/SilenceFinder.h"
#include "support/PausedSound.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using snipora::CutPoint;
using snipora::FindSilences;
using snipora::Pause;
using snipora::SilenceScan;
using snipora::SilenceSearchRefused;

// A granule: the edges of a pause may be measured this far from where the sound stops or starts.
constexpr std::int64_t Granule = 576;
// lame's own 576 samples at the start plus the 529 a decoder adds: the timeline of a file
// without the extension that declares them keeps them.
constexpr std::int64_t UndeclaredDelay = 576 + 529;

// Tones, loud noise and quiet passages: pauses at 1, 7 and 11 (the last running to the end),
// none at 3 (noise above the threshold), 5 (shorter than a second) or 9 (a tone above the
// threshold in one channel, below it in the mix of both).
const std::vector<Passage> Passages = {
    {Passage::Tone, 2.0, -6},      {Passage::Silence, 1.5},    {Passage::Noise, 1.5, -8},
    {Passage::Noise, 2.0, -36},    {Passage::Tone, 1.0, -6},   {Passage::Silence, 0.6},
    {Passage::Tone, 1.0, -6},      {Passage::Noise, 1.3, -58}, {Passage::Tone, 1.5, -12},
    {Passage::LeftTone, 1.5, -40}, {Passage::Tone, 1.0, -6},   {Passage::Silence, 2.0},
};
const std::size_t PausePassages[] = {1, 7, 11};

struct Encoding {
    const char* name;
    int rate;
    int channels;
    const char* lameOptions;
    bool declaresDelay;
};

const Encoding Encodings[] = {
    {"cbr-stereo-44k", 44100, 2, "-b 128", true},
    {"vbr-stereo-44k", 44100, 2, "-V 4", true},
    {"cbr-stereo-44k-bare", 44100, 2, "-b 128 -t", false},
    {"vbr-stereo-44k-bare", 44100, 2, "-V 4 -t", false},
    {"cbr-mono-22k", 22050, 1, "-b 64", true},
    {"vbr-mono-22k-bare", 22050, 1, "-V 6 -t", false},
    // Frames of 104 bytes cannot hold lame's information frame, so it leaves it out.
    {"cbr-mono-22k-small-frames", 22050, 1, "-b 32", false},
    {"cbr-mono-8k", 8000, 1, "-b 24", true},
};

void PrintTo(const Encoding& e, std::ostream* out) {
    *out << e.name;
}

std::string Describe(const SilenceScan& scan) {
    std::string text;
    for (const Pause& p : scan.pauses)
        text += std::to_string(p.startSample) + "-" + std::to_string(p.endSample) + " (" +
                std::to_string(p.levelDb) + " dB) ";
    return text;
}

class KnownPauses : public testing::TestWithParam<Encoding> {};

TEST_P(KnownPauses, FindsEveryPauseAtItsPlaceAndNothingElse) {
    const Encoding& e = GetParam();
    TempFolder folder;
    const std::string file =
        EncodePassages(folder, "sound.mp3", Passages, e.rate, e.channels, e.lameOptions);
    const std::vector<std::int64_t> starts = PassageStarts(Passages, e.rate);
    const std::int64_t shift = e.declaresDelay ? 0 : UndeclaredDelay;

    const SilenceScan scan = FindSilences(file, CutPoint{}, std::nullopt, {});
    EXPECT_EQ(scan.sampleRate, e.rate);
    EXPECT_EQ(scan.startSample, 0);
    if (e.declaresDelay) {
        EXPECT_EQ(scan.endSample, starts.back());
    }
    ASSERT_EQ(scan.pauses.size(), std::size(PausePassages)) << Describe(scan);
    for (std::size_t i = 0; i < scan.pauses.size(); ++i) {
        const Pause& found = scan.pauses[i];
        const std::size_t passage = PausePassages[i];
        EXPECT_NEAR(found.startSample, starts[passage] + shift, Granule) << Describe(scan);
        if (passage + 1 == Passages.size())
            EXPECT_EQ(found.endSample, scan.endSample) << Describe(scan);
        else
            EXPECT_NEAR(found.endSample, starts[passage + 1] + shift, Granule) << Describe(scan);
        EXPECT_LT(found.levelDb, -48.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, KnownPauses, testing::ValuesIn(Encodings),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

class SilenceOptionsAndRanges : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new TempFolder;
        file = EncodePassages(*folder, "sound.mp3", Passages, 44100, 2, "-b 128");
        starts = PassageStarts(Passages, 44100);
    }
    static void TearDownTestSuite() { delete folder; }

    static std::vector<std::int64_t> PauseStarts(const SilenceScan& scan) {
        std::vector<std::int64_t> result;
        for (const Pause& p : scan.pauses)
            result.push_back(p.startSample);
        return result;
    }

    static TempFolder* folder;
    static std::string file;
    static std::vector<std::int64_t> starts;
};

TempFolder* SilenceOptionsAndRanges::folder = nullptr;
std::string SilenceOptionsAndRanges::file;
std::vector<std::int64_t> SilenceOptionsAndRanges::starts;

TEST_F(SilenceOptionsAndRanges, ThresholdAndMinimumLengthDecideWhatCounts) {
    struct Case {
        double thresholdDb;
        std::int64_t minMs;
        std::vector<std::size_t> passages;
    };
    const Case cases[] = {
        {-48, 500, {1, 5, 7, 11}},     // the short pause counts once the minimum allows it
        {-30, 1000, {1, 3, 7, 9, 11}}, // the quiet noise and the one-sided noise fall below
        {-70, 1000, {1, 11}},          // the faint noise is too loud for so low a threshold
        {-48, 1800, {11}},
        // A pause exactly as long as the minimum counts, though its edges are measured in blocks.
        {-48, 1500, {1, 11}},
        {-48, 600, {1, 5, 7, 11}},
        {-48, 2000, {11}},
    };
    for (const Case& c : cases) {
        const SilenceScan scan =
            FindSilences(file, CutPoint{}, std::nullopt, {c.thresholdDb, c.minMs, {}});
        const std::vector<std::int64_t> found = PauseStarts(scan);
        ASSERT_EQ(found.size(), c.passages.size())
            << c.thresholdDb << " dB, " << c.minMs << " ms: " << ::testing::PrintToString(found);
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR(found[i], starts[c.passages[i]], Granule) << c.thresholdDb << " dB";
    }
}

TEST_F(SilenceOptionsAndRanges, ARangeCutsThePausesAtItsEdges) {
    // From inside the first pause to inside the last one, in milliseconds and in samples.
    const CutPoint start{2400, false};
    const CutPoint end{starts[11] + 66150, true};
    const SilenceScan scan = FindSilences(file, start, end, {});
    EXPECT_EQ(scan.startSample, 105840);
    EXPECT_EQ(scan.endSample, end.value);
    ASSERT_EQ(scan.pauses.size(), 3u);
    EXPECT_EQ(scan.pauses[0].startSample, 105840);
    EXPECT_NEAR(scan.pauses[0].endSample, starts[2], Granule);
    EXPECT_EQ(scan.pauses[2].endSample, end.value);
    // What is left of a pause after the range's edge must still last the minimum.
    const SilenceScan shorter = FindSilences(file, CutPoint{3000, false}, std::nullopt, {});
    EXPECT_NEAR(shorter.pauses.at(0).startSample, starts[7], Granule);
}

TEST_F(SilenceOptionsAndRanges, EachPauseCarriesItsOwnLevel) {
    const SilenceScan scan = FindSilences(file, CutPoint{}, std::nullopt, {});
    ASSERT_EQ(scan.pauses.size(), 3u);
    // Digital silence, but for what the encoder leaves of the tone's ends.
    EXPECT_LT(scan.pauses[0].levelDb, scan.pauses[1].levelDb);
    // -58 dB of gain on noise of -4.8 dB, less what the encoder leaves out.
    EXPECT_GT(scan.pauses[1].levelDb, -80.0);
    EXPECT_LT(scan.pauses[1].levelDb, -60.0);
}

TEST(SilenceSearch, RefusesWhatHoldsNoAudioOrNoRange) {
    TempFolder folder;
    struct Case {
        std::string file;
        CutPoint start;
        std::optional<CutPoint> end;
        SilenceSearchRefused::Why why;
    };
    const std::string sound =
        EncodePassages(folder, "sound.mp3", {{Passage::Silence, 2.0}}, 44100, 1, "-b 64");
    const Case cases[] = {
        {WriteFile(folder / "empty.mp3", ""), {}, std::nullopt, SilenceSearchRefused::Why::NotMp3},
        {WriteFile(folder / "ff.mp3", std::string(4096, '\xFF')),
         {},
         std::nullopt,
         SilenceSearchRefused::Why::NotMp3},
        {sound, {1000, false}, CutPoint{1000, false}, SilenceSearchRefused::Why::Range},
        {sound, {1500, false}, CutPoint{500, false}, SilenceSearchRefused::Why::Range},
        {sound, {2500, false}, std::nullopt, SilenceSearchRefused::Why::Range},
    };
    for (const Case& c : cases) {
        try {
            FindSilences(c.file, c.start, c.end, {});
            ADD_FAILURE() << c.file << " from " << c.start.value << " was not refused";
        } catch (const SilenceSearchRefused& refused) {
            EXPECT_EQ(refused.why, c.why) << c.file << ": " << refused.what();
        }
    }
    EXPECT_THROW(FindSilences(folder / "missing.mp3", {}, std::nullopt, {}), std::system_error);
}

} // namespace
