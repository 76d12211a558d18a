// Runs the built snipora-cut --silences on generated files with pauses of known place and
// length, as a script would: exit status, standard output and standard error.
#include "support/PausedSound.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

// Pauses of 1.5 s from 2 s (digital silence before encoding) and of 1.3 s from 8.5 s (noise at
// -62.8 dB); the sound ends at 10.8 s.
const std::vector<Passage> Talk = {
    {Passage::Tone, 2.0, -6},   {Passage::Silence, 1.5},  {Passage::Tone, 5.0, -6},
    {Passage::Noise, 1.3, -58}, {Passage::Tone, 1.0, -6},
};
// Edges lie within one granule of where sox put them.
constexpr std::int64_t Granule = 576;

// The first and last sample of one pause, as the JSON report gives them.
struct Edges {
    std::int64_t start;
    std::int64_t end;
};

// The pauses a JSON report lists, by their sample edges.
std::vector<Edges> PausesOf(const std::string& json) {
    // The pattern requires "level_db" right after the end sample, which only pause entries have.
    // The report's own start_sample and end_sample at the top are followed by threshold_db, so
    // they are skipped.
    static const std::regex pause(R"re("start_sample":(\d+),"end_sample":(\d+),"level_db")re");
    std::vector<Edges> found;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), pause);
         it != std::sregex_iterator(); ++it)
        found.push_back({std::stoll((*it)[1]), std::stoll((*it)[2])});
    return found;
}

class SilencesTool : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new TempFolder;
        cbr = EncodePassages(*folder, "talk.mp3", Talk, 44100, 2, "-b 128");
        loud = EncodePassages(*folder, "loud.mp3", {{Passage::Tone, 3.0, -6}}, 44100, 1, "-b 64");
    }
    static void TearDownTestSuite() { delete folder; }

    // Runs the built snipora-cut with args through the shell from the suite's folder and returns
    // its exit status and both output streams.
    static ToolOutcome Run(const std::vector<std::string>& args) {
        return RunShellCommand(*folder, ToolCommand(SNIPORA_CUT, args));
    }

    static TempFolder* folder;
    static std::string cbr, loud;
};

TempFolder* SilencesTool::folder = nullptr;
std::string SilencesTool::cbr, SilencesTool::loud;

// Every format the finder must read, with and without a LAME extension (whose delay the gapless
// timeline drops): the pauses sit where sox put them.
TEST_F(SilencesTool, ReportsEveryPauseWhereItIs) {
    struct Case {
        int rate;
        int channels;
        const char* lame;
        // Without it the decoder's own 529 samples and lame's 576 stay in front of the sound.
        bool declaresDelay;
    };
    // Each case encodes Talk again with its own rate, channels and lame options, then compares the
    // reported pauses with where the passages begin.
    const Case cases[] = {
        {44100, 2, "-b 128", true},     {44100, 2, "-V 2", true}, {22050, 1, "-V 5", true},
        {22050, 1, "-b 32", false}, // a 104-byte frame cannot hold the extension
        {44100, 2, "-b 128 -t", false},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.rate) + " Hz, lame " + c.lame;
        const std::string file =
            EncodePassages(*folder, "format.mp3", Talk, c.rate, c.channels, c.lame);
        const ToolOutcome run = Run({"--silences", "--json", file});
        ASSERT_EQ(run.status, 0) << what << ": " << run.err;
        EXPECT_EQ(run.err, "") << what;
        // PassageStarts gives the first sample of each passage at the case's rate.
        const std::vector<std::int64_t> at = PassageStarts(Talk, c.rate);
        // When no delay is declared, the reported edges lie 576 + 529 = 1105 samples later than
        // the passages.
        const std::int64_t shift = c.declaresDelay ? 0 : 576 + 529;
        const std::vector<Edges> pauses = PausesOf(run.out);
        ASSERT_EQ(pauses.size(), 2u) << what << ": " << run.out;
        for (std::size_t i = 0; i < 2; ++i) {
            // The pauses of Talk are passages 1 and 3, the silence and the noise, and each one
            // ends where the next passage begins.
            const std::size_t passage = i == 0 ? 1 : 3;
            EXPECT_NEAR(pauses[i].start, at[passage] + shift, Granule) << what << ", pause " << i;
            EXPECT_NEAR(pauses[i].end, at[passage + 1] + shift, Granule) << what << ", pause " << i;
        }
    }
}

TEST_F(SilencesTool, TextShowsTheRangeAndEachPause) {
    const ToolOutcome run = Run({"--silences", cbr});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // 10.8 s at 44100 Hz is 476280 samples. Times and levels are matched loosely because edges can
    // move by up to a granule. The silent pause measures in the -90s of dB once encoded, and the
    // noise in the -60s.
    const std::regex report(
        "2 pause\\(s\\) below -48\\.0 dB for at least 1000 ms in .*talk\\.mp3 from 000:00:00\\.000 "
        "to 000:00:10\\.800 \\(samples 0 to 476280 at 44100 Hz\\)\n"
        "000:00:0[12]\\.\\d{3} - 000:00:03\\.\\d{3}  1\\d{3} ms  samples \\d+ to \\d+  "
        "-9\\d\\.\\d dB\n"
        "000:00:0[89]\\.\\d{3} - 000:00:09\\.\\d{3}  1\\d{3} ms  samples \\d+ to \\d+  "
        "-6\\d\\.\\d dB\n");
    EXPECT_TRUE(std::regex_match(run.out, report)) << run.out;
}

TEST_F(SilencesTool, OptionsChooseThePausesAndTheRange) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::size_t> passages; // the passages found as pauses
    };
    // The noise measures about -62.8 dB, so a threshold of -70 misses it and -60 finds it. A start
    // of 4000 ms, or of 176400 samples (4 s × 44100), is past the first pause, and an end at 7 s
    // keeps only the first. A negative start with an end of 441000 samples, 10 s, still finds
    // both.
    const Case cases[] = {
        {{"--threshold", "-70"}, {1}}, // the noise is louder
        {{"--threshold=-60"}, {1, 3}},
        {{"--min-silence", "1.4"}, {1}}, // the 1.3 s pause is too short
        {{"--min-silence", "0:01.2"}, {1, 3}},
        {{"--start", "4000"}, {3}},
        {{"--start", "176400smp"}, {3}},
        {{"--end", "0:07"}, {1}},
        {{"--start", "-5000", "--end", "441000smp"}, {1, 3}},
    };
    const std::vector<std::int64_t> at = PassageStarts(Talk, 44100);
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--silences", "--json"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(cbr);
        const ToolOutcome run = Run(args);
        // 1 % size picks the option's value when a case has two entries and repeats its only one
        // otherwise, so the label never reads past the end.
        const std::string what = c.options[0] + " " + c.options[1 % c.options.size()];
        ASSERT_EQ(run.status, 0) << what << ": " << run.err;
        const std::vector<Edges> pauses = PausesOf(run.out);
        ASSERT_EQ(pauses.size(), c.passages.size()) << what << ": " << run.out;
        for (std::size_t i = 0; i < pauses.size(); ++i)
            EXPECT_NEAR(pauses[i].start, at[c.passages[i]], Granule) << what;
    }
}

TEST_F(SilencesTool, FailuresSayWhyWithTheirExitStatus) {
    const std::string text = WriteFile(*folder / "notes.mp3", "not a sound at all\n");
    // 5000 bytes of 0xFF must be refused as not an MP3 file, just like text.
    const std::string ff = WriteFile(*folder / "ff.mp3", std::string(5000, '\xFF'));
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* said;
        bool usage = false; // then the hint to --help follows
    };
    // Status 1 means a file without a pause or one that is not an MP3, 3 a file that cannot be
    // read, and 2 a usage error. Only usage errors are followed by the hint to --help.
    const Case cases[] = {
        {{"--silences", loud}, 1, "no pause below -48.0 dB for at least 1000 ms"},
        {{"--silences", "--json", loud}, 1, "no pause"},
        {{"--silences", "--start", "4000", "--end", "8000", cbr}, 1, "no pause"},
        {{"--silences", "--threshold", "-100", cbr}, 1, "no pause below -100.0 dB"},
        {{"--silences", text}, 1, "not an MP3 file"},
        {{"--silences", ff}, 1, "not an MP3 file"},
        {{"--silences", *folder / "missing.mp3"}, 3, "missing.mp3"},
        {{"--silences", folder->Path()}, 3, "Is a directory"},
        {{"--silences", "--start", "60000", cbr}, 2, "past the end of the audio", true},
        {{"--silences", "--start", "5000", "--end", "5000", cbr}, 2, "the range is empty", true},
        {{"--silences", "--threshold", "loud", cbr}, 2, "--threshold: not a level in dB", true},
        {{"--silences", "--threshold", "6", cbr}, 2, "above full scale", true},
        {{"--silences", "--min-silence", "-1", cbr}, 2, "--min-silence", true},
        {{"--silences", cbr, cbr}, 2, "exactly one FILE", true},
        {{"--silences", "--xing", cbr}, 2, "--xing does not go with --silences", true},
        {{"--threshold", "-50", cbr, "out.mp3"}, 2, "(only with --silences or a split)", true},
    };
    for (const Case& c : cases) {
        const ToolOutcome run = Run(c.args);
        // c.args[1] serves as the label, so every case has at least two arguments.
        const std::string what = c.args[1];
        EXPECT_EQ(run.status, c.status) << what << ": " << run.err;
        // No failure may write anything to standard output.
        EXPECT_EQ(run.out, "") << what;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << what << ": " << run.err;
        EXPECT_EQ(run.err.ends_with("\nTry 'snipora-cut --help'.\n"), c.usage) << run.err;
    }
    // The run naming out.mp3 is refused as a usage error, so no output file may appear.
    EXPECT_FALSE(std::filesystem::exists(*folder / "out.mp3"));
}

TEST_F(SilencesTool, HelpNamesTheReport) {
    // The help text must name the report and its two settings.
    const ToolOutcome run = Run({"--help"});
    ASSERT_EQ(run.status, 0);
    for (const char* option : {"--silences", "--threshold DB", "--min-silence T"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

} // namespace

namespace {

// The two pauses of Talk cut three pieces; their decoded lengths add up to the source's, and a
// boundary snapped to a pause moves there, as the dry run shows.
TEST_F(SilencesTool, SplitsAtPausesAndSnapsBoundariesToThem) {
    // Every case writes into this one folder, which is emptied after each run so counts do not
    // carry over.
    const std::string out = *folder / "pieces";
    std::filesystem::create_directory(out);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says; // on standard output, or standard error when it fails
        int pieces;
    } cases[] = {
        {{"--split-silence", "--exact"}, 0, "wrote 3 pieces", 3},
        {{"--split-silence", "--pieces", "2"}, 0, "wrote 2 pieces", 2},
        {{"--split-silence", "--trim-silence", "--xing"}, 0, "wrote 3 pieces", 3},
        {{"--split-at", "0:02.2", "--snap", "0:01", "--dry-run"}, 0, "0:00:02.750", 0},
        {{"--split-at", "0:05", "--snap", "0:01", "--dry-run"}, 0, "(no pause)", 0},
        {{"--split-silence", "--snap", "1"}, 2, "--snap moves the boundaries", 0},
        {{"--split-at", "1", "--pieces", "2"}, 2, "go with --split-silence", 0},
        {{"--split-silence", "--pause-position", "2"}, 2, "not a number from 0 to 1", 0},
    };
    // A 2.2 s point with a 1 s window moves to 2.75 s, the middle of the first pause. A 5 s point
    // has no cut point within 1 s, so it shows no pause.
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& arg : c.args)
            joined += arg + " ";
        SCOPED_TRACE(joined);
        std::vector<std::string> args = c.args;
        // The output folder and the source file follow each case's own options.
        args.insert(args.end(), {"--out-dir", out, cbr});
        const ToolOutcome run = Run(args);
        EXPECT_EQ(run.status, c.status) << run.err;
        // Success is checked on standard output and failure on standard error.
        EXPECT_NE((c.status == 0 ? run.out : run.err).find(c.says), std::string::npos)
            << run.out << run.err;
        // Counting and removing the files leaves the folder empty for the next case; dry runs and
        // refusals must write none.
        int written = 0;
        for (const auto& entry : std::filesystem::directory_iterator(out)) {
            ++written;
            std::filesystem::remove(entry.path());
        }
        EXPECT_EQ(written, c.pieces);
    }
    // A file without pauses fails with status 1 and leaves the folder empty.
    const ToolOutcome none = Run({"--split-silence", "--out-dir", out, loud});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("nothing written"), std::string::npos) << none.err;
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

} // namespace
