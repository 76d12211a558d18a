// Splits a real file by cue sheets as rippers write them, with the built snipora-cut.
#include "support/RealFiles.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Fixture for the built tool. Each test gets its own folder holding a copy of EightSeconds as
// set.mp3 and an empty out folder for the pieces.
class CueTool : public testing::Test {
protected:
    CueTool() {
        fs::copy_file(EightSeconds, input);
        fs::create_directory(dir / "out");
    }

    // Writes the sheet beside the input and splits by it into "out".
    ToolOutcome Split(const std::string& sheet, std::vector<std::string> args = {}) {
        // The sheet is always written as set.cue beside the input, replacing that of any earlier
        // call. --cue-beside goes in front of the caller's arguments, and --out-dir and the input
        // go after them.
        WriteFile(dir / "set.cue", sheet);
        args.insert(args.begin(), "--cue-beside");
        args.insert(args.end(), {"--out-dir", dir / "out", input});
        return RunShellCommand(dir, ToolCommand(SNIPORA_CUT, args));
    }

    // Sorted, since directory order is unspecified.
    std::vector<std::string> Pieces() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "out"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Reads the TDRC frame of a written piece. ID3v2Tag(true) makes an empty tag if the piece has
    // none, so the pointer can be used, and a missing frame gives an empty string.
    std::string DateOf(const std::string& piece) const {
        TagLib::MPEG::File file((dir / ("out/" + piece)).c_str(), false);
        const auto& frames = file.ID3v2Tag(true)->frameListMap()["TDRC"];
        return frames.isEmpty() ? "" : frames.front()->toString().to8Bit(true);
    }

    // dir is declared before input so it is built first, since input's initializer uses it.
    TempFolder dir;
    const std::string input = dir / "set.mp3";
};

std::string Sheet(const std::string& fileLine, const std::string& discLines,
                  const std::string& secondStart = "00:03:00") {
    return discLines + "FILE " + fileLine +
           "\nTRACK 01 AUDIO\nTITLE \"One\"\nINDEX 01 00:00:00\n"
           "TRACK 02 AUDIO\nTITLE \"Two\"\nINDEX 01 " +
           secondStart + "\n";
}

// The sheet may name the input, its lossless rip under another extension, or a Windows path to it
// in capitals. out is emptied between runs so each run's pieces are counted alone.
TEST_F(CueTool, TakesTheSheetOfTheLosslessRipBesideItsMp3) {
    for (const char* fileLine :
         {"\"set.flac\" WAVE", "\"C:\\Rips\\SET.WAV\" WAVE", "set.mp3 MP3"}) {
        SCOPED_TRACE(fileLine);
        fs::remove_all(dir / "out");
        fs::create_directory(dir / "out");
        const ToolOutcome run = Split(Sheet(fileLine, ""));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Pieces(), (std::vector<std::string>{"1 - One.mp3", "2 - Two.mp3"}));
    }
    // A sheet that names another file is a usage error, blamed on the FILE line.
    const ToolOutcome other = Split(Sheet("\"other.flac\" WAVE", ""));
    EXPECT_EQ(other.status, 2);
    EXPECT_NE(other.err.find("set.cue: line 1: FILE names \"other.flac\""), std::string::npos)
        << other.err;
}

// ESC ] 0 ; ... BEL would set the terminal's title; a TAB or CR in a file name breaks scripts.
TEST_F(CueTool, LetsNoControlCharacterOfTheSheetOut) {
    const std::string sheet = "TITLE \"a\x1B]0;PWNED\x07"
                              "b\"\nPERFORMER \"tab\there\x7F\"\n"
                              "FILE \"set.wav\" WAVE\nTRACK 01 AUDIO\nTITLE \"x\x1B[2Jy\"\n"
                              "INDEX 01 00:00:00\nTRACK 02 AUDIO\nTITLE \"\xC2\x9B"
                              "31m\"\n"
                              "INDEX 01 00:03:00\n";
    // A dry run, a dry run in JSON and a real run must each keep the sheet's controls out of
    // standard output and standard error.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--dry-run"}, {"--dry-run", "--json"}, {}}) {
        const ToolOutcome run = Split(sheet, args);
        ASSERT_EQ(run.status, 0) << run.err;
        // The listing's own columns are TAB-separated; the sheet's TAB is not among them.
        for (const std::string& text : {run.out, run.err}) {
            for (const char c : text)
                EXPECT_TRUE(c == '\n' || c == '\t' ||
                            (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F))
                    << int(c) << " in " << text;
            EXPECT_EQ(text.find("\xC2\x9B"), std::string::npos) << text;
            // Only a newline or the listing's own TAB may appear; the sheet's TAB must have become
            // a space.
            EXPECT_EQ(text.find("tab\there"), std::string::npos) << text;
        }
    }
    // These are the real run's pieces: ESC and the C1 control each became one space, so track 2
    // reads "2 - " plus " 31m".
    EXPECT_EQ(Pieces(), (std::vector<std::string>{"1 - x [2Jy.mp3", "2 -  31m.mp3"}));
}

// A day.month.year date is written to TDRC in ISO form and needs no message. One that cannot be
// read is reported with its line while the status stays 0, and the sheet's text is not written as
// a date.
TEST_F(CueTool, WritesAReadableDateOrNoneAndSaysSo) {
    const ToolOutcome written = Split(Sheet("set.wav WAVE", "REM DATE 01.02.2003\n"));
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(DateOf("1 - One.mp3"), "2003-02-01");
    EXPECT_EQ(written.err, "");

    fs::remove_all(dir / "out");
    fs::create_directory(dir / "out");
    const ToolOutcome left = Split(Sheet("set.wav WAVE", "REM DATE \"spring 2003\"\n"));
    ASSERT_EQ(left.status, 0) << left.err;
    EXPECT_NE(left.err.find("set.cue: line 1: REM DATE \"spring 2003\" is no date"),
              std::string::npos)
        << left.err;
    // The input's own tag keeps its year.
    EXPECT_EQ(DateOf("1 - One.mp3"), "2024");
}

// Each fault must end with status 2, its file and line, the pointer to --help, and no piece in
// out.
TEST_F(CueTool, RefusesAFaultySheetNamingItsFileAndLine) {
    const struct {
        const char* name;
        std::string sheet;
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {"a track past the end",
         Sheet("set.wav WAVE", "REM X\n", "00:09:00"),
         {},
         "set.cue: line 8: track 2 starts at 00:09:00, not before the end of the audio"},
        {"a pregap before the track ahead",
         Sheet("set.wav WAVE", "", "00:03:00") + "TRACK 03 AUDIO\nINDEX 00 00:02:00\n"
                                                 "INDEX 01 00:04:00\n",
         {"--pregap-own-track"},
         "set.cue: line 10: track 3 starts at 00:02:00, not after track 2"},
        {"a hostile index",
         Sheet("set.wav WAVE", "") + "INDEX 4294567296 00:00:00\n",
         {},
         "set.cue: line 8: an index number must be 0 to 99"},
        {"no track", "FILE set.wav WAVE\n", {}, "set.cue: it holds no TRACK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolOutcome run = Split(c.sheet, c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Try 'snipora-cut --help'"), std::string::npos) << run.err;
        EXPECT_TRUE(Pieces().empty());
    }
}

} // namespace
