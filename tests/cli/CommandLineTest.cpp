#include "cli/common/CommandLine.h"
#include "cli/common/UsageError.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace snipora;

using Args = std::vector<std::string_view>;

void ExpectUsageErrors(std::span<const Args> cases) {
    for (const Args& args : cases) {
        std::string joined;
        for (std::string_view arg : args)
            joined.append(arg).append(" ");
        EXPECT_THROW(ParseCommandLine(args), UsageError) << joined;
    }
}

TEST(ParseCommandLine, CutWithDefaults) {
    CommandLine line = ParseCommandLine({"in.mp3", "out.mp3"});
    EXPECT_EQ(line.What, CommandLine::Action::Cut);
    EXPECT_EQ(line.Input, "in.mp3");
    EXPECT_EQ(line.Output, "out.mp3");
    EXPECT_FALSE(line.Start);
    EXPECT_FALSE(line.End);
    EXPECT_FALSE(line.Tag.Wanted());
}

TEST(ParseCommandLine, CutWithTimesAndTagInEitherValueForm) {
    CommandLine line =
        ParseCommandLine({"--start", "0:10:00", "--end=3000000", "--title", "--artist",
                          "--genre=rock", "--track", "300", "--", "-in.mp3", "out.mp3"});
    EXPECT_EQ(line.Start, 600000);
    EXPECT_EQ(line.End, 3000000);
    EXPECT_EQ(line.Tag.Title, "--artist"); // a value may look like an option
    EXPECT_EQ(line.Tag.Genre, 17);
    EXPECT_EQ(line.Tag.Track, 0);
    EXPECT_TRUE(line.Tag.Wanted());
    EXPECT_EQ(line.Input, "-in.mp3");
}

TEST(ParseCommandLine, NegativeStartIsAValue) {
    EXPECT_EQ(ParseCommandLine({"--start", "-20", "a", "b"}).Start, -20);
}

TEST(ParseCommandLine, ExactCutTakesSamplesOrMillisecondsAndImpliesXing) {
    CommandLine line = ParseCommandLine({"--exact", "--start", "441000s", "--end=62500", "a", "b"});
    EXPECT_TRUE(line.Exact);
    EXPECT_TRUE(line.Xing);
    EXPECT_EQ(line.StartSample, 441000);
    EXPECT_FALSE(line.Start);
    EXPECT_EQ(line.End, 62500);
    EXPECT_FALSE(line.EndSample);

    // The last of two values wins, whichever its unit.
    line = ParseCommandLine({"--exact", "--start", "5s", "--start", "7", "a", "b"});
    EXPECT_EQ(line.Start, 7);
    EXPECT_FALSE(line.StartSample);

    line = ParseCommandLine({"--xing", "a", "b"});
    EXPECT_TRUE(line.Xing);
    EXPECT_FALSE(line.Exact);
}

TEST(ParseCommandLine, InfoAndHelp) {
    CommandLine info = ParseCommandLine({"--json", "--info", "song.mp3"});
    EXPECT_EQ(info.What, CommandLine::Action::Info);
    EXPECT_TRUE(info.Json);
    EXPECT_EQ(info.Input, "song.mp3");
    EXPECT_EQ(ParseCommandLine({"a", "--help", "--bogus"}).What, CommandLine::Action::Help);
    EXPECT_EQ(ParseCommandLine({"-h"}).What, CommandLine::Action::Help);
}

TEST(ParseCommandLine, UsageErrors) {
    const Args cases[] = {
        {},
        {"in.mp3"},
        {"a", "b", "c"},
        {"--bogus", "a", "b"},
        {"-x", "a", "b"},
        {"a", "b", "--start"},
        {"--start", "1:75", "a", "b"},
        {"--end", "1000000000001", "a", "b"},
        {"--start", "2000", "--end", "1000", "a", "b"},
        {"--track", "x", "a", "b"},
        {"--genre", "Nonsense", "a", "b"},
        {"--json", "a", "b"},
        {"--info"},
        {"--info", "a", "b"},
        {"--info", "--start", "5", "a"},
        {"--info", "--title", "t", "a"},
        {"--info=yes", "a"},
        {"--info", ""},
        {"a", ""},
        {"--start", "441000s", "a", "b"}, // samples need --exact
        {"--xing", "--end", "10s", "a", "b"},
        {"--exact", "--start", "s", "a", "b"},
        {"--exact", "--start", "-5s", "a", "b"},
        {"--exact", "--end", "1.5s", "a", "b"},
        {"--exact", "--end", "99999999999999999999s", "a", "b"},
        {"--exact=yes", "a", "b"},
        {"--info", "--xing", "a"},
        {"--info", "--exact", "a"},
    };
    ExpectUsageErrors(cases);
}

} // namespace

namespace {

TEST(ParseCommandLine, SilencesTakeTheirSettingsAndARange) {
    CommandLine line =
        ParseCommandLine({"--silences", "--json", "--threshold", "-60.5", "--min-silence=0:02.5",
                          "--start", "441000s", "--end", "1:00", "talk.mp3"});
    EXPECT_EQ(line.What, CommandLine::Action::Silences);
    EXPECT_TRUE(line.Json);
    EXPECT_EQ(line.ThresholdDb, -60.5);
    EXPECT_EQ(line.MinSilenceMs, 2500);
    EXPECT_EQ(line.StartSample, 441000);
    EXPECT_EQ(line.End, 60000);
    EXPECT_EQ(line.Input, "talk.mp3");
    EXPECT_TRUE(line.Output.empty());

    line = ParseCommandLine({"--silences", "--threshold=0", "--min-silence", "0", "a"});
    EXPECT_EQ(line.ThresholdDb, 0.0);
    EXPECT_EQ(line.MinSilenceMs, 0);
    line = ParseCommandLine({"--silences", "a"});
    EXPECT_FALSE(line.ThresholdDb);
    EXPECT_FALSE(line.MinSilenceMs);
}

TEST(ParseCommandLine, SilenceUsageErrors) {
    const Args cases[] = {
        {"--silences"},
        {"--silences", "a", "b"},
        {"--silences", "--info", "a"},
        {"--silences", "--exact", "a"},
        {"--silences", "--title", "t", "a"},
        {"--silences", "--threshold", "a"},
        {"--silences", "--threshold", "abc", "a"},
        {"--silences", "--threshold", "", "a"},
        {"--silences", "--threshold", "-48dB", "a"},
        {"--silences", "--threshold", "3", "a"}, // above full scale: all of it would be a pause
        {"--silences", "--threshold", "nan", "a"},
        {"--silences", "--threshold", "-inf", "a"},
        {"--silences", "--min-silence", "-1", "a"},
        {"--silences", "--min-silence", "1:75", "a"},
        {"--threshold", "-50", "a", "b"},
        {"--min-silence", "2000", "--info", "a"},
        {"--silences=yes", "a"},
    };
    ExpectUsageErrors(cases);
}

} // namespace
