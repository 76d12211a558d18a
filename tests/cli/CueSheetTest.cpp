#include "cli/pieces/CueSheet.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

using snipora::CdFramesToSamples;
using snipora::CueSheet;
using snipora::CueSheetError;
using snipora::ReadCueSheet;

namespace {

// An album with a disc genre and date, a track with its own performer and genre, pregaps,
// an extra index, Windows line ends and a byte order mark.
const std::string Album = "\xEF\xBB\xBF"
                          "REM GENRE \"Folk Rock\"\r\n"
                          "REM DATE 1999\r\n"
                          "PERFORMER \"Die Ärzte\"\r\n"
                          "SONGWRITER \"Writer\"\r\n"
                          "TITLE \"Über Alles\"\r\n"
                          "FILE \"mix one.mp3\" MP3\r\n"
                          "  TRACK 01 AUDIO\r\n"
                          "    TITLE \"Eins\"\r\n"
                          "    INDEX 01 00:00:00\r\n"
                          "  TRACK 02 AUDIO\r\n"
                          "    TITLE \"Zwei / Two\"\r\n"
                          "    PERFORMER \"Gast\"\r\n"
                          "    REM GENRE Jazz\r\n"
                          "    INDEX 00 00:02:10\r\n"
                          "    INDEX 01 00:03:00\r\n"
                          "  TRACK 03 AUDIO\r\n"
                          "    TITLE \"Drei\"\r\n"
                          "    INDEX 01 00:05:00\r\n"
                          "    INDEX 02 00:06:00\r\n";

TEST(CueSheet, ReadsDiscAndTrackTextsIndexesAndTheFileName) {
    const CueSheet sheet = ReadCueSheet(Album, 1252);
    EXPECT_EQ(sheet.fileName, "mix one.mp3");
    EXPECT_EQ(sheet.disc.title, "Über Alles");
    EXPECT_EQ(sheet.disc.performer, "Die Ärzte");
    EXPECT_EQ(sheet.disc.songwriter, "Writer");
    EXPECT_EQ(sheet.disc.date, "1999");
    EXPECT_EQ(sheet.disc.genre, "Folk Rock");
    ASSERT_EQ(sheet.tracks.size(), 3u);

    EXPECT_EQ(sheet.tracks[0].number, 1);
    EXPECT_EQ(sheet.tracks[0].startFrames, 0);
    EXPECT_FALSE(sheet.tracks[0].pregapFrames);
    EXPECT_EQ(sheet.tracks[0].texts.title, "Eins");
    EXPECT_EQ(sheet.tracks[0].texts.performer, "");

    EXPECT_EQ(sheet.tracks[1].startFrames, 3 * 75);
    EXPECT_EQ(sheet.tracks[1].pregapFrames, 2 * 75 + 10);
    EXPECT_EQ(sheet.tracks[1].line, 15);
    EXPECT_EQ(sheet.tracks[1].texts.title, "Zwei / Two");
    EXPECT_EQ(sheet.tracks[1].texts.performer, "Gast");
    EXPECT_EQ(sheet.tracks[1].texts.genre, "Jazz");

    // INDEX 02 marks a place inside the track, not a new piece.
    EXPECT_EQ(sheet.tracks[2].startFrames, 5 * 75);
    EXPECT_EQ(sheet.tracks[2].texts.genre, "");
}

struct CodePageCase {
    int codePage;
    std::string bytes; // the title in that code page
    std::string utf8;
};

TEST(CueSheet, ReadsASheetThatIsNotUtf8InTheCodePageGiven) {
    const CodePageCase cases[] = {
        {1252, "Caf\xE9", "Café"},
        {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
        {932, "\x93\xFA\x96\x7B", "日本"},
        {936, "\xD6\xD0\xCE\xC4", "中文"},
    };
    for (const CodePageCase& c : cases) {
        const std::string text = "TITLE \"" + c.bytes +
                                 "\"\nFILE \"a.mp3\" MP3\nTRACK 01 AUDIO\n"
                                 "TITLE \"" +
                                 c.bytes + "\"\nINDEX 01 00:00:00\n";
        const CueSheet sheet = ReadCueSheet(text, c.codePage);
        EXPECT_EQ(sheet.disc.title, c.utf8) << c.codePage;
        EXPECT_EQ(sheet.tracks.at(0).texts.title, c.utf8) << c.codePage;
    }
}

struct BadSheet {
    const char* name;
    std::string text;
    int line; // 0: the fault has no line
    const char* says;
};

TEST(CueSheet, RefusesAFaultySheetNamingTheLine) {
    const std::string head = "FILE \"a.mp3\" MP3\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n";
    const BadSheet cases[] = {
        {"letter in a time", head + "TRACK 02 AUDIO\nINDEX 01 00:0x:00\n", 5, "00:0x:00"},
        {"60 seconds", head + "TRACK 02 AUDIO\nINDEX 01 00:60:00\n", 5, "00:60:00"},
        {"75 frames", head + "TRACK 02 AUDIO\nINDEX 01 00:01:75\n", 5, "00:01:75"},
        {"time missing", head + "TRACK 02 AUDIO\nINDEX 01\n", 5, "not a cue time"},
        {"no INDEX 01", head + "TRACK 02 AUDIO\nINDEX 00 00:01:00\nTRACK 03 AUDIO\n", 4,
         "track 2 has no INDEX 01"},
        {"last track without INDEX 01", head + "TRACK 02 AUDIO\n", 4, "no INDEX 01"},
        {"INDEX before a TRACK", "FILE \"a.mp3\" MP3\nINDEX 01 00:00:00\n", 2, "outside a track"},
        {"TRACK before FILE", "TRACK 01 AUDIO\nINDEX 01 00:00:00\n", 1, "before any FILE"},
        {"second FILE", head + "FILE \"b.mp3\" MP3\n", 4, "second FILE"},
        {"numbers fall", head + "TRACK 01 AUDIO\nINDEX 01 00:01:00\n", 4, "follows track 1"},
        {"track 0", "FILE \"a.mp3\" MP3\nTRACK 00 AUDIO\n", 2, "1 to 99"},
        {"open quote", "TITLE \"Half\nFILE \"a.mp3\" MP3\n", 1, "quote"},
        {"pregap after start", head + "TRACK 02 AUDIO\nINDEX 01 00:03:00\nINDEX 00 00:02:00\n", 6,
         "INDEX 00 after INDEX 01"},
        {"pregap later than start", head + "TRACK 02 AUDIO\nINDEX 00 00:04:00\nINDEX 01 00:03:00\n",
         6, "before the track's INDEX 00"},
        {"empty", "", 0, "no TRACK"},
        {"only a FILE", "FILE \"a.mp3\" MP3\n", 0, "no TRACK"},
        {"0xFF bytes", std::string(64, '\xFF'), 0, "no TRACK"},
        {"NUL bytes", std::string("FILE \"a\0.mp3\" MP3\n", 18) + "TRACK 01 AUDIO\n", 0, "NUL"},
        {"a track type libcue does not know", head + "TRACK 02 BOGUS\nINDEX 01 00:01:00\n", 4,
         "TRACK nn AUDIO"},
        {"a data track", head + "TRACK 02 MODE1/2352\nINDEX 01 00:01:00\n", 4, "only audio"},
        {"a word too many", head + "TRACK 02 AUDIO AUDIO\nINDEX 01 00:01:00\n", 4,
         "TRACK nn AUDIO"},
        {"a TITLE without text", head + "TRACK 02 AUDIO\nTITLE\nINDEX 01 00:01:00\n", 4,
         "libcue cannot read this track"},
    };
    for (const BadSheet& c : cases) {
        try {
            ReadCueSheet(c.text, 1252);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const CueSheetError& error) {
            EXPECT_EQ(error.Line(), c.line) << c.name << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
                << c.name << ": " << error.what();
            if (c.line > 0) {
                EXPECT_NE(std::string(error.what()).find("line " + std::to_string(c.line)),
                          std::string::npos)
                    << c.name << ": " << error.what();
            }
        }
    }
}

TEST(CueSheet, ReadsAFileAndRefusesOneThatIsNotThere) {
    TempFolder folder;
    const std::string path = WriteFile(folder / "album.cue", Album);
    EXPECT_EQ(snipora::ReadCueSheetFile(path, 1252).tracks.size(), 3u);
    EXPECT_THROW(snipora::ReadCueSheetFile(folder / "missing.cue", 1252), CueSheetError);
    EXPECT_THROW(snipora::ReadCueSheetFile(folder.Path(), 1252), CueSheetError);
}

struct FramesCase {
    std::int64_t frames;
    std::int32_t rate;
    std::int64_t samples;
};

TEST(CdFramesToSamples, IsExactAtRatesThatAreMultiplesOf75AndRoundsElsewhere) {
    const FramesCase cases[] = {
        {75, 44100, 44100},
        {1, 44100, 588},
        {1, 22050, 294},
        {1, 48000, 640},
        {1, 11025, 147},
        {3, 32000, 1280},
        {1, 32000, 427}, // 426.67
        {1, 16000, 213}, // 213.33
        {1, 8000, 107},  // 106.67
        {99 * 60 * 75 + 59 * 75 + 74, 44100, (99LL * 60 * 75 + 59 * 75 + 74) * 588},
    };
    for (const FramesCase& c : cases)
        EXPECT_EQ(CdFramesToSamples(c.frames, c.rate), c.samples) << c.frames << " @ " << c.rate;
}

TEST(CueSheet, RefusesAFileThatIsNoCueSheetWithoutWaitingOnIt) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo.cue").c_str(), 0600), 0);
    const std::string big = WriteFile(folder / "big.cue", std::string(2 << 20, ' '));
    for (const std::string& path : {folder / "fifo.cue", std::string("/dev/zero"), big})
        EXPECT_THROW(snipora::ReadCueSheetFile(path, 1252), CueSheetError) << path;
}

TEST(CueSheet, TellsWhetherItsFileLineNamesTheInput) {
    struct Case {
        const char* fileLine;
        const char* input;
        bool names;
    };
    const Case cases[] = {
        {"set.mp3", "/music/set.mp3", true},
        {"SET.MP3", "set.mp3", true},
        {"C:\\Music\\Set.mp3", "/music/set.mp3", true},
        {"rips/set.mp3", "set.mp3", true},
        {"set.wav", "/music/set.mp3", false},
        {"other.mp3", "/music/set.mp3", false},
        {"", "set.mp3", false},
    };
    for (const Case& c : cases) {
        CueSheet sheet;
        sheet.fileName = c.fileLine;
        EXPECT_EQ(snipora::CueNamesFile(sheet, c.input), c.names) << c.fileLine;
    }
}

TEST(CueSheet, IsFoundBesideItsInput) {
    TempFolder folder;
    EXPECT_EQ(snipora::CueBeside(folder / "set.mp3"), "");
    WriteFile(folder / "set.mp3.CUE", "");
    EXPECT_EQ(snipora::CueBeside(folder / "set.mp3"), folder / "set.mp3.CUE");
    WriteFile(folder / "set.cue", "");
    EXPECT_EQ(snipora::CueBeside(folder / "set.mp3"), folder / "set.cue");
    ASSERT_EQ(::mkdir((folder / "dir.cue").c_str(), 0755), 0);
    EXPECT_EQ(snipora::CueBeside(folder / "dir.mp3"), "");
}

} // namespace
