/*
 * Checks the command-line parser, which turns the argument list into flags, a code page and at
 * most one file, and throws TStartOptionError for anything it cannot use. It also checks the help
 * and version texts.
 */
#include "ui/StartOptions.h"

#include <gtest/gtest.h>

namespace {

using snipora::ParseStartOptions;
using snipora::TStartOptionError;

// The code page comes either as the next argument or after '='. After '--' every argument is a
// file, so '--help' there is a file name, and a lone '-' is a file too. A help flag does not stop
// the file from being read.
TEST(StartOptions, ReadsTheOptionsAndTheFile) {
    const struct {
        std::vector<std::string> arguments;
        bool help, version, languageFiles;
        int codePage;
        const char* file;
    } cases[] = {
        {{}, false, false, false, 0, ""},
        {{"song.mp3"}, false, false, false, 0, "song.mp3"},
        {{"--codepage", "936", "/music/曲.mp3"}, false, false, false, 936, "/music/曲.mp3"},
        {{"--codepage=1251"}, false, false, false, 1251, ""},
        {{"--help"}, true, false, false, 0, ""},
        {{"-h", "x.mp3"}, true, false, false, 0, "x.mp3"},
        {{"--version"}, false, true, false, 0, ""},
        {{"--language-files", "a.mp3"}, false, false, true, 0, "a.mp3"},
        {{"--", "--help"}, false, false, false, 0, "--help"},
        {{"-"}, false, false, false, 0, "-"},
    };
    for (const auto& c : cases) {
        const auto options = ParseStartOptions(c.arguments);
        // A failing row is named by its first argument, and the empty row by (none).
        const std::string context = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(options.Help, c.help) << context;
        EXPECT_EQ(options.Version, c.version) << context;
        EXPECT_EQ(options.LanguageFiles, c.languageFiles) << context;
        EXPECT_EQ(options.CodePage, c.codePage) << context;
        EXPECT_EQ(options.File, c.file) << context;
    }
}

// Refused: a missing, non-numeric, negative, overflowing or 65001 code page; unknown options,
// including Qt's own -platform; and a second file.
TEST(StartOptions, RefusesWhatItCannotUse) {
    const std::vector<std::string> cases[] = {
        {"--codepage"},         {"--codepage", "65001"},
        {"--codepage", "abc"},  {"--codepage=99999999999"},
        {"--codepage", "-936"}, {"--frobnicate"},
        {"one.mp3", "two.mp3"}, {"-platform", "xcb"},
    };
    for (const auto& arguments : cases)
        EXPECT_THROW(ParseStartOptions(arguments), TStartOptionError) << arguments.front();
}

// The help text must mention every option and the FILE argument, and the version text must begin
// with the program name and a space.
TEST(StartOptions, HelpNamesEveryOption) {
    const std::string help = snipora::StartHelpText();
    for (const char* option : {"--codepage N", "--language-files", "--help", "--version", "FILE"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_EQ(snipora::StartVersionText().rfind("Snipora ", 0), 0u);
}

} // namespace
