/*
 * Checks ParseCommandLine, which turns an argument list into a CommandLine without touching any
 * file. It covers which action is chosen, the input and output names, start and end times with
 * their units, tag fields, and the settings of the silence and split commands. Good lines are
 * checked field by field. Bad ones are gathered into tables and handed to ExpectUsageErrors, which
 * asserts that each throws UsageError. The split refusals are also checked by the text of the
 * error, so each message keeps naming the option at fault.
 */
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

// Each case is parsed on its own, so one that fails to throw is reported without hiding the
// others; the span lets both fixed arrays of cases below be passed as they are.
void ExpectUsageErrors(std::span<const Args> cases) {
    for (const Args& args : cases) {
        // The arguments joined with spaces go into the failure message, so a case that parses
        // without throwing is named in the output, e.g. "--json a b ".
        std::string joined;
        for (std::string_view arg : args)
            joined.append(arg).append(" ");
        EXPECT_THROW(ParseCommandLine(args), UsageError) << joined;
    }
}

// Two bare names and nothing else give a cut of the whole file: no start, no end, and no tag to
// write.
TEST(ParseCommandLine, CutWithDefaults) {
    CommandLine line = ParseCommandLine({"in.mp3", "out.mp3"});
    EXPECT_EQ(line.What, CommandLine::Action::Cut);
    EXPECT_EQ(line.Input, "in.mp3");
    EXPECT_EQ(line.Output, "out.mp3");
    EXPECT_FALSE(line.Start);
    EXPECT_FALSE(line.End);
    EXPECT_FALSE(line.Tag.Wanted());
}

// Times are milliseconds: "0:10:00" reads as ten minutes, 600 s, giving 600000, while
// "--end=3000000" keeps the plain number. A value may follow its option as the next argument or
// after "=", and "--" ends the options so "-in.mp3" is taken as the input name. The genre name
// "rock" maps to 17, its number in the standard ID3v1 genre list.
TEST(ParseCommandLine, CutWithTimesAndTagInEitherValueForm) {
    CommandLine line =
        ParseCommandLine({"--start", "0:10:00", "--end=3000000", "--title", "--artist",
                          "--genre=rock", "--track", "300", "--", "-in.mp3", "out.mp3"});
    EXPECT_EQ(line.Start->value, 600000);
    EXPECT_EQ(line.End->value, 3000000);
    EXPECT_EQ(line.Tag.Title, "--artist"); // a value may look like an option
    EXPECT_EQ(line.Tag.Genre, 17);
    EXPECT_EQ(line.Tag.Track, 0);
    EXPECT_TRUE(line.Tag.Wanted());
    EXPECT_EQ(line.Input, "-in.mp3");
}

// A number after --start is taken as its value even when it begins with a minus sign, instead of
// being read as an unknown short option.
TEST(ParseCommandLine, NegativeStartIsAValue) {
    EXPECT_EQ(ParseCommandLine({"--start", "-20", "a", "b"}).Start->value, -20);
}

// With --exact a value may count samples through the suffix "smp", while a plain number stays
// milliseconds; each bound records its own unit, so one line can mix both. --exact sets Xing as
// well, but --xing alone leaves Exact false.
TEST(ParseCommandLine, ExactCutTakesSamplesOrMillisecondsAndImpliesXing) {
    CommandLine line =
        ParseCommandLine({"--exact", "--start", "441000smp", "--end=62500", "a", "b"});
    EXPECT_TRUE(line.Exact);
    EXPECT_TRUE(line.Xing);
    EXPECT_EQ(line.Start->value, 441000);
    EXPECT_TRUE(line.Start->samples);
    EXPECT_EQ(line.End->value, 62500);
    EXPECT_FALSE(line.End->samples);

    // The last of two values wins, whichever its unit.
    line = ParseCommandLine({"--exact", "--start", "5smp", "--start", "7", "a", "b"});
    EXPECT_EQ(line.Start->value, 7);
    EXPECT_FALSE(line.Start->samples);

    line = ParseCommandLine({"--xing", "a", "b"});
    EXPECT_TRUE(line.Xing);
    EXPECT_FALSE(line.Exact);
}

// "30s" once meant sample 30: "--start 30s --end 60s --exact" wrote a clip of a millisecond.
TEST(ParseCommandLine, AUnitSaysWhatANumberCounts) {
    const CommandLine line =
        ParseCommandLine({"--start", "30s", "--end", "1.5min", "--exact", "a", "b"});
    EXPECT_EQ(line.Start->value, 30000);
    EXPECT_FALSE(line.Start->samples);
    EXPECT_EQ(line.End->value, 90000);
    EXPECT_FALSE(line.End->samples);
}

// An action option outranks the rest of the line: --help is chosen even with an unknown option
// after it, "-h" works alone, and --version ignores a stray name. --json may come before --info.
TEST(ParseCommandLine, InfoHelpAndVersion) {
    CommandLine info = ParseCommandLine({"--json", "--info", "song.mp3"});
    EXPECT_EQ(info.What, CommandLine::Action::Info);
    EXPECT_TRUE(info.Json);
    EXPECT_EQ(info.Input, "song.mp3");
    EXPECT_EQ(ParseCommandLine({"a", "--help", "--bogus"}).What, CommandLine::Action::Help);
    EXPECT_EQ(ParseCommandLine({"-h"}).What, CommandLine::Action::Help);
    EXPECT_EQ(ParseCommandLine({"--version", "a"}).What, Command::Version);
}

// Each row breaks one rule: too few or too many names, an unknown option, an option missing its
// value, a malformed or out-of-range time, an end before the start, bad tag values, --json or cut
// options with --info, an empty file name, "=" on an option that takes no value, and sample counts
// that lack --exact or are empty, negative, fractional or too large.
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
        {"--start", "441000smp", "a", "b"}, // samples need --exact
        {"--xing", "--end", "10smp", "a", "b"},
        {"--exact", "--start", "smp", "a", "b"},
        {"--exact", "--start", "-5smp", "a", "b"},
        {"--exact", "--end", "1.5smp", "a", "b"},
        {"--exact", "--end", "99999999999999999999smp", "a", "b"},
        {"--exact", "--start", "2s", "--end", "1s", "a", "b"},
        {"--exact=yes", "a", "b"},
        {"--info", "--xing", "a"},
        {"--info", "--exact", "a"},
    };
    ExpectUsageErrors(cases);
}

} // namespace

namespace {

// --silences takes one input and no output, so Output stays empty. Its threshold is in decibels
// and may be fractional. --min-silence "0:02.5" reads as 2.5 s, which is 2500 ms, and --end "1:00"
// reads as 60000. The range may be given in samples here without --exact.
TEST(ParseCommandLine, SilencesTakeTheirSettingsAndARange) {
    CommandLine line =
        ParseCommandLine({"--silences", "--json", "--threshold", "-60.5", "--min-silence=0:02.5",
                          "--start", "441000smp", "--end", "1:00", "talk.mp3"});
    EXPECT_EQ(line.What, CommandLine::Action::Silences);
    EXPECT_TRUE(line.Json);
    EXPECT_EQ(line.ThresholdDb, -60.5);
    EXPECT_EQ(line.MinSilenceMs, 2500);
    EXPECT_EQ(line.Start->value, 441000);
    EXPECT_TRUE(line.Start->samples);
    EXPECT_EQ(line.End->value, 60000);
    EXPECT_EQ(line.Input, "talk.mp3");
    EXPECT_TRUE(line.Output.empty());

    // Zero is a real setting for both fields: they hold 0 when given, but stay empty when left
    // out, as the lines after this one check.
    line = ParseCommandLine({"--silences", "--threshold=0", "--min-silence", "0", "a"});
    EXPECT_EQ(line.ThresholdDb, 0.0);
    EXPECT_EQ(line.MinSilenceMs, 0);
    line = ParseCommandLine({"--silences", "a"});
    EXPECT_FALSE(line.ThresholdDb);
    EXPECT_FALSE(line.MinSilenceMs);
}

// Refused: a second name, actions or tag options that do not go with --silences, and a threshold
// that is missing, not a plain number, carries a unit, lies above 0 dB or is not finite. Also
// refused are a negative or malformed minimum length, and silence settings on a cut or with
// --info.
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

namespace {

// --split-silence gathers any number of inputs into Inputs. Its values are parsed before anything
// else: a pause position of 0.25, four pieces, "2min" as 120000 ms, and --threshold shared with
// --silences. Under --split-at, --snap reads "2s" as 2000 ms.
TEST(ParseCommandLine, SplitValuesAreReadBeforeAnyFileIsOpened) {
    const CommandLine line =
        ParseCommandLine({"--split-silence", "--pause-position", "0.25", "--pieces=4",
                          "--min-piece", "2min", "--threshold", "-50", "a.mp3", "b.mp3"});
    EXPECT_EQ(line.What, Command::Split);
    EXPECT_EQ(line.Inputs, (std::vector<std::string>{"a.mp3", "b.mp3"}));
    EXPECT_EQ(line.Split.PausePosition, 0.25);
    EXPECT_EQ(line.Split.PieceCount, 4);
    EXPECT_EQ(line.Split.MinPieceMs, 120000);
    EXPECT_EQ(line.ThresholdDb, -50.0);
    EXPECT_EQ(ParseCommandLine({"--split-at", "1:00,90s", "--snap", "2s", "a"}).Split.SnapMs, 2000);
}

// Each refusal names what is at fault, so a script's author can mend it from the one line.
TEST(ParseCommandLine, SplitUsageErrorsNameTheOptionAtFault) {
    // says is only a fragment of the message and may be found anywhere in it, so the wording
    // around it may change without breaking the test.
    const struct {
        Args args;
        const char* says;
    } cases[] = {
        {{"--split-every", "10", "a"}, "write 10s for seconds"},
        {{"--split-at", "500,1000", "a"}, "write 500s for seconds"},
        {{"--split-at", "1:00,x", "a"}, "--split-at: not a time: \"x\""},
        {{"--split-every", "0s", "a"}, "--split-every: the piece length"},
        {{"--split-parts", "0", "a"}, "--split-parts: not a number of parts"},
        {{"--split-silence", "--pieces", "0", "a"}, "--pieces:"},
        {{"--split-silence", "--pause-position", "2", "a"}, "--pause-position:"},
        {{"--split-silence", "--min-piece", "x", "a"}, "--min-piece:"},
        {{"--cue", "s.cue", "--codepage", "x", "a"}, "--codepage:"},
        {{"--cue", "s.cue", "--codepage", "12345", "a"}, "--codepage: \"12345\" is not a Windows"},
        {{"--split-parts", "2", "--snap", "-1", "a"}, "--snap:"},
        {{"--split-parts", "2", "--info", "a"}, "--split-parts and --info"},
        {{"--split-parts", "2", "--start", "1", "a"}, "--start does not go with a split"},
        {{"--split-parts", "2", "--keep-tags", "a"}, "--keep-tags does not go with a split"},
        {{"--split-parts", "2", "--split-every", "1s", "a"}, "give only one of"},
        {{"--split-parts", "2", "--pieces", "2", "a"}, "go with --split-silence"},
        {{"--split-silence", "--snap", "1s", "a"}, "--snap moves"},
        {{"--split-parts", "2", "--threshold", "-50", "a"}, "--threshold and --min-silence"},
        {{"--split-parts", "2", "--json", "a"}, "--json goes with"},
        {{"--split-parts", "2", "--codepage", "1252", "a"}, "go with a cue sheet"},
        {{"--split-parts", "2", "--no-tags", "--id3v2.3", "a"}, "do not go together"},
        {{"--split-parts", "2"}, "needs an INPUT"},
        {{"--split-parts", "2", "-"}, "not standard input"},
        {{"--cue", "s.cue", "a", "b"}, "--cue names the sheet of one INPUT"},
        {{"--out-dir", "x", "a", "b"}, "--out-dir does not go with a single clip"},
        {{"--dry-run=yes", "--split-parts", "2", "a"}, "--dry-run takes no value"},
        {{"--split-parts", "2", "--name"}, "--name needs a value"},
    };
    for (const auto& c : cases) {
        // A line that does not throw leaves message empty, so the find below fails and the row is
        // reported with the expected fragment.
        std::string message;
        try {
            ParseCommandLine(c.args);
        } catch (const UsageError& error) {
            message = error.what();
        }
        EXPECT_NE(message.find(c.says), std::string::npos) << c.says << " | " << message;
    }
}

// Split.Every keeps the text as given instead of a converted length. With --force a plain "10" is
// accepted, though the split refusals above reject it without --force. A plain 1000 passes the
// parse alone; the too-many-pieces check in the tool test runs once the input's length is known.
TEST(ParseCommandLine, ForceTakesAPlainNumberAsMilliseconds) {
    EXPECT_EQ(ParseCommandLine({"--split-every", "10", "--force", "a"}).Split.Every, "10");
    EXPECT_EQ(ParseCommandLine({"--split-every", "1000", "a"}).Split.Every, "1000");
}

} // namespace
