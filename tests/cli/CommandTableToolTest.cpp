// The command table seen from outside: every option refused with a bad value before a file is
// opened, every failure of every command mapped to one exit status and message, and the help,
// the manual, the completion and the README saying the same options.
#include "cli/common/CommandTable.h"
#include "support/Mp3Bytes.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace snipora;

// Collects the distinct long option names in a text. The pattern needs at least two characters
// after "--" and must end on a letter or digit, so "--start," or "--json." yields the bare name,
// "--id3v2.3" is kept whole, and a lone "--" is not matched.
std::set<std::string> OptionsIn(const std::string& text) {
    static const std::regex option("--[a-z0-9][a-z0-9.-]*[a-z0-9]");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// Gathers the names of options whose command set, as Takes reads it, includes the given command;
// the completion test compares these sets with what bash offers.
std::set<std::string> TableOptions(Command command) {
    std::set<std::string> options;
    for (const OptionEntry& option : OptionEntries()) {
        if (Takes(option.commands, command))
            options.insert(std::string(option.name));
    }
    return options;
}

// A value each option refuses; an option whose texts are all good is given none at all.
std::vector<std::string> BadValue(const OptionEntry& option) {
    // Options named here get a value known to be refused for them, checked before the choice by
    // kind, e.g. a threshold of 3 lies above full scale and zero split parts is no split.
    static const std::map<std::string_view, std::string> byName = {
        {"--track", "x"},        {"--genre", "Nonsense"},   {"--codepage", "x"},
        {"--pieces", "0"},       {"--pause-position", "2"}, {"--snap", "-1"},
        {"--min-silence", "-1"}, {"--threshold", "3"},      {"--split-parts", "0"},
    };
    if (const auto found = byName.find(option.name); found != byName.end())
        return {std::string(option.name), found->second};
    // Otherwise the kind decides. Options that take no value or only an optional number get "=x"
    // attached, and times get "1:99" with seconds past 59. A time list gets a good time followed
    // by "x", counts and numbers get "x", and paths and name templates get an empty string. Text
    // accepts anything, so it falls through to the empty result.
    switch (option.kind) {
    case ValueKind::None:
    case ValueKind::OptionalNumber:
        return {std::string(option.name) + "=x"};
    case ValueKind::Time:
    case ValueKind::Instant:
        return {std::string(option.name), "1:99"};
    case ValueKind::TimeList:
        return {std::string(option.name), "1s,x"};
    case ValueKind::Count:
    case ValueKind::Number:
        return {std::string(option.name), "x"};
    case ValueKind::File:
    case ValueKind::Folder:
    case ValueKind::Template:
        return {std::string(option.name), ""};
    case ValueKind::Text:
        break;
    }
    return {};
}

// What a command needs on its line besides the option tried: what selects it, and its files.
std::vector<std::string> LineFor(Command command, const OptionEntry& tried,
                                 const std::string& input, const std::string& output) {
    // An option that itself selects the command gets back only the input, because the caller puts
    // that option and its bad value at the front. Otherwise a minimal selector with a valid value
    // is added, such as --split-parts 2, --gain 3 or --fade-in 1s. Commands not listed fall to a
    // plain cut with input and output.
    switch (command) {
    case Command::Info:
        return {"--info", input};
    case Command::Silences:
        return {"--silences", input};
    case Command::Split:
        if (tried.selects)
            return {input};
        return {"--split-parts", "2", input};
    case Command::Loudness:
    case Command::Gain:
    case Command::Normalize:
    case Command::UndoGain:
    case Command::Fade: {
        if (tried.selects)
            return {input};
        static const std::map<Command, std::vector<std::string>> selectors = {
            {Command::Loudness, {"--loudness"}},
            {Command::Gain, {"--gain", "3"}},
            {Command::Normalize, {"--normalize"}},
            {Command::UndoGain, {"--undo-gain"}},
            {Command::Fade, {"--fade-in", "1s"}}};
        std::vector<std::string> line = selectors.at(command);
        line.push_back(input);
        return line;
    }
    default:
        return {input, output};
    }
}

// Each test gets a fresh TempFolder. It holds a real MP3 copied from the test data, a text file
// that is not MP3, an empty plain file for where a folder is expected, and a cue sheet whose
// second track starts at 05:00:00.
class CommandTableTool : public testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(fs::path(SNIPORA_TEST_DATA) / "lame-cbr-stereo-44k.mp3", dir / "song.mp3");
        WriteFile(dir / "notes.txt", "these are not MP3 frames\n");
        WriteFile(dir / "plain-file", "");
        WriteFile(dir / "late.cue", "FILE \"song.mp3\" MP3\n"
                                    "  TRACK 01 AUDIO\n"
                                    "    INDEX 01 00:00:00\n"
                                    "  TRACK 02 AUDIO\n"
                                    "    INDEX 01 05:00:00\n");
    }

    // Runs the built snipora-cut with the given arguments from the temporary folder and returns
    // its exit status and both output streams.
    ToolOutcome Run(const std::vector<std::string>& args) {
        return RunShellCommand(dir, ToolCommand(SNIPORA_CUT, args));
    }
    // Builds a path inside the temporary folder as a string, ready for an argument list.
    std::string In(const char* name) const { return dir / name; }

    TempFolder dir;
};

// A bad value must be refused before anything is opened: a script's mistake then costs nothing
// and touches nothing. strace follows snipora-cut into snipora-cut-pieces.
TEST_F(CommandTableTool, EveryOptionRefusesABadValueNamingItBeforeOpeningAFile) {
    // input.mp3 is a named pipe, and an ordinary open of it for reading blocks until a writer
    // appears, so a tool that opened its input would stall as well as show in the trace.
    ASSERT_EQ(::mkfifo(In("input.mp3").c_str(), 0644), 0);
    const std::string trace = In("trace");
    for (const OptionEntry& option : OptionEntries()) {
        if (option.selects &&
            (option.selected == Command::Help || option.selected == Command::Version))
            continue; // they answer at once, whatever follows
        // Each option is tried on a line of the command it belongs to: the one it selects, else a
        // cut, else a split, else silences.
        const Command command = option.selects                           ? option.selected
                                : Takes(option.commands, Command::Cut)   ? Command::Cut
                                : Takes(option.commands, Command::Split) ? Command::Split
                                                                         : Command::Silences;
        std::vector<std::string> args = LineFor(command, option, In("input.mp3"), In("out.mp3"));
        const std::vector<std::string> bad = BadValue(option);
        // An option without a bad value is left without its value at the end of the line.
        args.insert(bad.empty() ? args.end() : args.begin(), bad.begin(), bad.end());
        if (bad.empty())
            args.push_back(std::string(option.name));
        // The leak checker of a sanitizer build cannot run under ptrace and fails the run.
        const ToolOutcome run =
            RunShellCommand(dir, "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" strace -f -qq -e "
                                 "trace=open,openat,creat -o " +
                                     ShellQuoted(trace) + " " + ToolCommand(SNIPORA_CUT, args));
        // strace writes every open, openat and creat of the tool and its child processes to the
        // trace file. The first check makes sure tracing worked at all, since an empty trace would
        // let the last check pass without proving anything.
        const std::string opened = ReadText(trace);
        ASSERT_NE(opened.find("open"), std::string::npos) << "strace saw nothing: " << run.err;
        // Status 2 marks a usage error; the message must begin with the program name and the
        // option, and must include the pointer to --help.
        EXPECT_EQ(run.status, 2) << option.name << "\n" << run.err;
        EXPECT_TRUE(run.err.starts_with("snipora-cut: " + std::string(option.name)))
            << option.name << ": " << run.err;
        EXPECT_NE(run.err.find("Try 'snipora-cut --help'."), std::string::npos) << run.err;
        // No path inside the temporary folder may appear among the opened files, neither the pipe
        // input nor the output nor anything else there.
        EXPECT_EQ(opened.find(dir.Path()), std::string::npos) << option.name << "\n" << opened;
    }
}

// The same fault gives the same status and the same kind of line, whichever command meets it.
TEST_F(CommandTableTool, EachFailureGivesOneStatusForEveryCommand) {
    const std::string song = In("song.mp3"), missing = In("missing.mp3"), text = In("notes.txt");
    const std::string pieces = In("pieces");
    // Each case names the kind of failure, the line that meets it, the status that kind must give
    // and how the message must begin. Status 2 covers usage, cue sheet and taken-name failures, 3
    // covers inputs that cannot be opened and outputs not written, and 1 covers inputs that are
    // not MP3 and ranges or searches that yield nothing.
    const struct Case {
        const char* failure;
        std::vector<std::string> args;
        int status;
        std::string starts; // the message's first words
    } cases[] = {
        {"usage", {"--bogus", song, In("clip.mp3")}, 2, "snipora-cut: unknown option: --bogus"},
        {"usage", {"--info", "--bogus", song}, 2, "snipora-cut: unknown option: --bogus"},
        {"usage", {"--silences", "--start", "x", song}, 2, "snipora-cut: --start: not a time"},
        {"usage",
         {"--split-every", "10", song},
         2,
         "snipora-cut: --split-every: 10 without a unit"},

        {"missing input",
         {missing, In("clip.mp3")},
         3,
         "snipora-cut: " + missing + ": cannot be opened"},
        {"missing input", {"--info", missing}, 3, "snipora-cut: " + missing + ": cannot be opened"},
        {"missing input",
         {"--silences", missing},
         3,
         "snipora-cut: " + missing + ": cannot be opened"},
        {"missing input",
         {"--split-parts", "2", missing},
         3,
         "snipora-cut: " + missing + ": cannot be opened"},

        {"not an MP3", {text, In("clip.mp3")}, 1, "snipora-cut: " + text + ": not an MP3 file"},
        {"not an MP3", {"--info", text}, 1, "snipora-cut: " + text + ": not an MP3 file"},
        {"not an MP3", {"--silences", text}, 1, "snipora-cut: " + text + ": not an MP3 file"},
        {"not an MP3",
         {"--split-parts", "2", text},
         1,
         "snipora-cut: " + text + ": not an MP3 file"},

        {"nothing to do",
         {"--start", "1000", "--end", "1000", song, In("clip.mp3")},
         1,
         "snipora-cut: " + In("clip.mp3") + ": not written: the range holds no audio"},
        {"nothing to do",
         {"--silences", "--min-silence", "1h", song},
         1,
         "snipora-cut: " + song + ": no pause"},
        {"nothing to do",
         {"--split-silence", "--min-silence", "1h", song},
         1,
         "snipora-cut: " + song + ": no pause"},

        {"output not written",
         {song, In("no-folder/clip.mp3")},
         3,
         "snipora-cut: " + In("no-folder/clip.mp3")},
        {"output not written",
         {"--split-parts", "2", "--out-dir", In("plain-file"), "--no-tags", song},
         3,
         "snipora-cut: "},

        {"cue sheet",
         {"--cue", In("missing.cue"), song},
         2,
         "snipora-cut: " + In("missing.cue") + ": "},
        {"cue sheet",
         {"--cue", In("late.cue"), song},
         2,
         "snipora-cut: " + In("late.cue") + ": line 5: track 2 starts"},
        {"cue sheet",
         {"--cue-beside", song},
         2,
         "snipora-cut: " + song + ": no cue sheet beside it"},
        {"name taken",
         {"--split-parts", "2", "--name", "notes", "--out-dir", dir.Path(), song},
         2,
         "snipora-cut: "},
    };
    // Beyond status and opening words, no message may hold an empty field such as ": : ", and the
    // --help pointer appears exactly when the status is 2.
    for (const Case& c : cases) {
        const ToolOutcome run = Run(c.args);
        EXPECT_EQ(run.status, c.status) << c.failure << ": " << c.args[0] << "\n" << run.err;
        EXPECT_TRUE(run.err.starts_with(c.starts)) << c.failure << ": " << run.err;
        EXPECT_EQ(run.err.find(": : "), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Try 'snipora-cut --help'.") != std::string::npos, c.status == 2)
            << c.failure << ": " << run.err;
    }
}

// "--split-every 1000" on a long recording was nearly always meant as seconds: from a plain
// number, more than a thousand pieces are refused with the unit suggested, unless --force.
TEST_F(CommandTableTool, ThousandsOfPiecesFromAPlainNumberAskForTheUnit) {
    // MPEG-1 Layer III, 32 kbit/s at 32 kHz, mono: 144 bytes and 36 ms a frame; 1008 s.
    constexpr Header Small = {0xFF, 0xFB, 0x18, 0xC0};
    // 28000 frames of 36 ms make 1008 s. Read as milliseconds, 1000 would cut 1008 pieces, more
    // than the thousand a plain number may give, so the tool refuses and suggests 1000s. --force
    // lets the same line through, and "1000s" is accepted outright.
    WriteFile(dir / "long.mp3", Frames(Small, 28000));
    const ToolOutcome refused = Run({"--split-every", "1000", "--dry-run", In("long.mp3")});
    EXPECT_EQ(refused.status, 2) << refused.err;
    EXPECT_NE(refused.err.find("would write 1008 pieces"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("write 1000s for seconds"), std::string::npos) << refused.err;
    const ToolOutcome forced =
        Run({"--split-every", "1000", "--force", "--dry-run", In("long.mp3")});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(Run({"--split-every", "1000s", "--dry-run", In("long.mp3")}).status, 0);
}

// Reading the input's ID3v2 tag for --keep-tags once waited forever on a named pipe.
TEST_F(CommandTableTool, APipeAsInputIsRefusedNotWaitedOn) {
    ASSERT_EQ(::mkfifo(In("pipe.mp3").c_str(), 0644), 0);
    // timeout 20 bounds the run, so a tool that blocks on the pipe ends the test instead of
    // stalling it; the expected result is status 3 with a message naming the FIFO.
    const ToolOutcome run = RunShellCommand(
        dir,
        "timeout 20 " + ToolCommand(SNIPORA_CUT, {"--keep-tags", In("pipe.mp3"), In("clip.mp3")}));
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("is a FIFO, not a regular file"), std::string::npos) << run.err;
}

// A name that exists says how to replace it.
TEST_F(CommandTableTool, ANameTakenSaysHowToReplaceIt) {
    // A file is put under the name a piece of song.mp3 takes, so the split meets an existing name
    // and must stop with status 2, mentioning --replace.
    WriteFile(dir / "song 1.mp3", "kept");
    const ToolOutcome run = Run({"--split-parts", "2", "--no-tags", In("song.mp3")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("already exists"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--replace"), std::string::npos) << run.err;
}

// A file name or value holding ESC or BEL could retitle the terminal or rewrite what was
// printed when a failure quotes it.
TEST_F(CommandTableTool, AFailureQuotesNoControlCharacter) {
    // The text is split into two literals because a hex escape takes every hex digit that follows,
    // and "2" and "b" are hex digits; joined, they would merge into the escape before them.
    const std::string hostile = "a\x1b]0;PWNED\x07\r\xc2\x9b"
                                "2Jb";
    WriteFile(dir / (hostile + ".mp3"), "these are not MP3 frames\n");
    // Each case quotes the text in a different message: a bad time, a missing file, a file that is
    // not MP3 for info, cut and split, and tag values on a cut that succeeds. Every case must
    // still print something on standard error, and none of it may carry the control bytes searched
    // for below.
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--start", hostile, In("song.mp3"), In("clip.mp3")}, 2},
        {{"--info", In("missing") + hostile}, 3},
        {{"--info", In((hostile + ".mp3").c_str())}, 1},
        {{In((hostile + ".mp3").c_str()), In("clip.mp3")}, 1},
        {{"--split-parts", "2", In((hostile + ".mp3").c_str())}, 1},
        {{"--title", hostile, "--year", hostile, In("song.mp3"), In("clip.mp3")}, 0},
    };
    for (const auto& c : cases) {
        const ToolOutcome run = Run(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << ": " << run.err;
        EXPECT_FALSE(run.err.empty()) << c.args[0];
        EXPECT_EQ(run.err.find_first_of("\x1b\x07\r"), std::string::npos) << c.args[0];
        EXPECT_EQ(run.err.find("\xc2\x9b"), std::string::npos) << c.args[0];
    }
}

// Version and help are normal output: status 0, nothing on standard error, and a help text that
// names every option in the table.
TEST_F(CommandTableTool, VersionAndHelpGoToStandardOutput) {
    const ToolOutcome version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("snipora-cut ")) << version.out;
    EXPECT_EQ(version.err, "");
    const ToolOutcome help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const OptionEntry& option : OptionEntries())
        EXPECT_NE(help.out.find(std::string(option.name)), std::string::npos) << option.name;
}

// Takes the README's snipora-cut section, from its heading to the next level-two heading or the
// end of the file. It requires that section to name exactly the options --help names, no more and
// no fewer.
TEST_F(CommandTableTool, HelpAndTheReadmeListTheSameOptions) {
    std::string readme = ReadText(fs::path(SNIPORA_SOURCE_DIR) / "README.md");
    const std::size_t from = readme.find("\n## snipora-cut\n");
    const std::size_t to = readme.find("\n## ", from + 1);
    ASSERT_NE(from, std::string::npos);
    readme = readme.substr(from, to - from);
    EXPECT_EQ(OptionsIn(readme), OptionsIn(Run({"--help"}).out));
}

TEST_F(CommandTableTool, TheManualPageRendersEveryOption) {
    // The page is rendered at a fixed width with man's warnings on, and col -b strips the
    // overstrike used for bold. Any warning on standard error fails the test, and every option
    // name and the exit status section must appear in the text.
    const ToolOutcome run = RunShellCommand(
        dir, "MANWIDTH=100 man --warnings -l " + ShellQuoted(SNIPORA_CUT_MAN_PAGE) + " | col -b");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("SNIPORA-CUT(1)"), std::string::npos) << run.out;
    for (const OptionEntry& option : OptionEntries())
        EXPECT_NE(run.out.find(std::string(option.name)), std::string::npos) << option.name;
    EXPECT_NE(run.out.find("EXIT STATUS"), std::string::npos);
}

// Completion offers each command's own options once an option has chosen the command, and
// before that the single clip's and every option that chooses a command.
TEST_F(CommandTableTool, CompletionOffersTheOptionsOfEachCommand) {
    // Each call sources the completion script and sets COMP_WORDS to the program, the given words
    // and a final "--" being completed. It points COMP_CWORD at that last word, runs _snipora_cut
    // and prints COMPREPLY one per line. The option names found there are compared as sets.
    const auto offered = [&](const std::string& words) {
        const std::string script = "source " + ShellQuoted(SNIPORA_CUT_COMPLETION) +
                                   "; COMP_WORDS=(snipora-cut " + words +
                                   " --); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _snipora_cut; " +
                                   "printf '%s\\n' \"${COMPREPLY[@]}\"";
        return OptionsIn(RunShellCommand(dir, "bash -c " + ShellQuoted(script)).out);
    };
    // Once --info, --silences, --split-at or --cue-beside is on the line, only that command's
    // options are offered; --cue-beside counts as choosing a split.
    EXPECT_EQ(offered("--info"), TableOptions(Command::Info));
    EXPECT_EQ(offered("--silences"), TableOptions(Command::Silences));
    EXPECT_EQ(offered("--split-at 1s,2s"), TableOptions(Command::Split));
    EXPECT_EQ(offered("--cue-beside"), TableOptions(Command::Split));
    std::set<std::string> first = TableOptions(Command::Cut);
    for (const OptionEntry& option : OptionEntries()) {
        if (option.selects)
            first.insert(std::string(option.name));
    }
    EXPECT_EQ(offered(""), first);
    // A cue sheet's name is completed from the files.
    const std::string script = "cd " + ShellQuoted(dir.Path()) + "; source " +
                               ShellQuoted(SNIPORA_CUT_COMPLETION) +
                               "; COMP_WORDS=(snipora-cut --cue no); COMP_CWORD=2; _snipora_cut; "
                               "printf '%s\\n' \"${COMPREPLY[@]}\"";
    // Of the files in the folder only notes.txt begins with "no", so it is the single reply for
    // the word being completed after --cue.
    EXPECT_EQ(RunShellCommand(dir, "bash -c " + ShellQuoted(script)).out, "notes.txt\n");
}

} // namespace
