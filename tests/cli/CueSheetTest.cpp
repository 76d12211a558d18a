/*
 * Checks the cue sheet reader from bytes to result. ReadCueSheet takes the sheet's bytes, a code
 * page for text that is not Unicode and an optional name for messages. It returns a CueSheet
 * holding the FILE name, the disc texts, notes on values it set aside, and tracks whose start and
 * INDEX 00 positions are counted in CD frames of 1/75 s. Faults throw CueSheetError, whose Line()
 * and message prefix say where the fault is. ReadCueSheetFile reads a path and names it in each
 * fault, CdFramesToSamples turns frames into samples, and CueNamesFile and CueBeside tie a sheet
 * to an audio input. Each test walks a table of cases that stand apart from one another.
 */
#include "cli/pieces/CueSheet.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <utility>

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

// One sheet fills every text slot. With its byte order mark the texts come out as written, not
// through code page 1252, and each CR LF counts as one line end, as the line number below shows.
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
    // Track 1 has no INDEX 00, so it has no pregap value.
    EXPECT_FALSE(sheet.tracks[0].pregapFrames);
    EXPECT_EQ(sheet.tracks[0].texts.title, "Eins");
    // A track without its own PERFORMER keeps an empty one; the disc's value is not copied into
    // it.
    EXPECT_EQ(sheet.tracks[0].texts.performer, "");

    // Positions are in frames, 75 per second: INDEX 01 00:03:00 is 3 * 75 = 225.
    EXPECT_EQ(sheet.tracks[1].startFrames, 3 * 75);
    // pregapFrames holds where INDEX 00 sits, 00:02:10 = 160 frames, not the length of the gap,
    // which would be 225 - 160 = 65.
    EXPECT_EQ(sheet.tracks[1].pregapFrames, 2 * 75 + 10);
    EXPECT_EQ(sheet.tracks[1].line, 15);
    EXPECT_EQ(sheet.tracks[1].texts.title, "Zwei / Two");
    EXPECT_EQ(sheet.tracks[1].texts.performer, "Gast");
    EXPECT_EQ(sheet.tracks[1].texts.genre, "Jazz");

    // INDEX 02 marks a place inside the track, not a new piece.
    EXPECT_EQ(sheet.tracks[2].startFrames, 5 * 75);
    // Track 2's REM GENRE does not carry over to track 3.
    EXPECT_EQ(sheet.tracks[2].texts.genre, "");
}

// One title as bytes of a Windows code page, beside the UTF-8 the reader must make of it.
struct CodePageCase {
    int codePage;
    std::string bytes; // the title in that code page
    std::string utf8;
};

// None of these byte runs is valid UTF-8 and there is no byte order mark, so the reader must
// decode them in the code page passed. Both single-byte pages (1252, 1251) and double-byte pages
// (932, 936) are covered.
TEST(CueSheet, ReadsASheetThatIsNotUtf8InTheCodePageGiven) {
    const CodePageCase cases[] = {
        {1252, "Caf\xE9", "Café"},
        {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
        {932, "\x93\xFA\x96\x7B", "日本"},
        {936, "\xD6\xD0\xCE\xC4", "中文"},
    };
    for (const CodePageCase& c : cases) {
        // The title goes in both at disc level and in track 1, so both text paths are decoded.
        const std::string text = "TITLE \"" + c.bytes +
                                 "\"\nFILE \"a.mp3\" MP3\nTRACK 01 AUDIO\n"
                                 "TITLE \"" +
                                 c.bytes + "\"\nINDEX 01 00:00:00\n";
        const CueSheet sheet = ReadCueSheet(text, c.codePage);
        EXPECT_EQ(sheet.disc.title, c.utf8) << c.codePage;
        EXPECT_EQ(sheet.tracks.at(0).texts.title, c.utf8) << c.codePage;
    }
}

// A faulty sheet, the line its error must carry and a piece of text its message must hold.
struct BadSheet {
    const char* name;
    std::string text;
    int line; // 0: the fault has no line
    const char* says;
};

TEST(CueSheet, RefusesAFaultySheetNamingTheLine) {
    const std::string head = "FILE \"a.mp3\" MP3\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n";
    // The 32-bit cases hold numbers a narrow read would get wrong; for example, a track number of
    // 2^32 + 1 would come out as 1 if cut to 32 bits. The ESC in a time comes back as a space in
    // the message.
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
        {"an unknown track type", head + "TRACK 02 BOGUS\nINDEX 01 00:01:00\n", 4,
         "TRACK nn AUDIO"},
        {"a data track", head + "TRACK 02 MODE1/2352\nINDEX 01 00:01:00\n", 4, "only audio"},
        {"a word too many", head + "TRACK 02 AUDIO AUDIO\nINDEX 01 00:01:00\n", 4,
         "TRACK nn AUDIO"},
        {"an index number past 32 bits", head + "INDEX 4294567296 00:00:00\n", 4, "0 to 99"},
        {"an index number of 100", head + "INDEX 100 00:00:00\n", 4, "0 to 99"},
        {"a track number past 32 bits", head + "TRACK 4294967297 AUDIO\n", 4, "1 to 99"},
        {"minutes past 32 bits", head + "INDEX 02 4294567296:00:00\n", 4, "not a cue time"},
        {"a negative time", head + "INDEX 02 -1:00:00\n", 4, "not a cue time"},
        {"an escape in a time", head + "INDEX 02 00:\x1B]0:00\n", 4, "00: ]0:00"},
        {"CR alone ends the line, so a quote across it is open", head + "TITLE \"a\rb\"\n", 4,
         "quote"},
        {"UTF-16 cut short",
         std::string("\xFF\xFE"
                     "F\0I\0L",
                     7),
         0, "half a character"},
        {"UTF-32", std::string("\xFF\xFE\0\0F\0\0\0", 8), 0, "UTF-32"},
    };
    for (const BadSheet& c : cases) {
        try {
            // The third argument names the sheet in every message.
            ReadCueSheet(c.text, 1252, "sets/mix.cue");
            // Reached only when nothing was thrown.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const CueSheetError& error) {
            const std::string what = error.what();
            EXPECT_EQ(error.Line(), c.line) << c.name << ": " << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << c.name << ": " << what;
            const std::string where = c.line > 0
                                          ? "sets/mix.cue: line " + std::to_string(c.line) + ": "
                                          : "sets/mix.cue: ";
            EXPECT_TRUE(what.starts_with(where)) << c.name << ": " << what;
        }
    }
}

// UTF-8 to UTF-16 in either byte order, for sheets as some rippers write them.
std::string Utf16(std::string_view utf8, bool bigEndian) {
    std::string bytes;
    // Appends one 16-bit unit in the byte order asked for; the callers below pass only values
    // under 0x10000.
    const auto unit = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length: below 0x80 one byte, below 0xE0 two, below 0xF0
        // three, else four; the input is taken to be well-formed UTF-8.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // 0x7F >> length keeps the lead's payload bits (0x1F for two bytes, 0x0F for three, 0x07
        // for four), and each following byte adds its low six bits.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        // Code points past 16 bits become a surrogate pair. For U+1D11E, 0x1D11E - 0x10000 =
        // 0xD11E, which gives 0xD800 + 0x34 = 0xD834 and then 0xDC00 + 0x11E = 0xDD1E.
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return bytes;
}

// Replaces every occurrence. Moving on past the inserted text keeps it from being searched again,
// so turning LF into CR LF ends instead of finding its own LF forever.
std::string Replaced(std::string text, std::string_view what, std::string_view with) {
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

// The reference sheet. Its non-BMP character tests surrogate pairs in the UTF-16 cases, and track
// 2 gives one pregap.
const std::string Plain = "PERFORMER \"Ensemble Ærø\"\n"
                          "FILE \"set one.wav\" WAVE\n"
                          "  TRACK 01 AUDIO\n"
                          "    TITLE \"夜曲 𝄞\"\n"
                          "    INDEX 01 00:00:00\n"
                          "  TRACK 02 AUDIO\n"
                          "    TITLE \"Zwei\"\n"
                          "    INDEX 00 00:02:10\n"
                          "    INDEX 01 00:03:00\n";

// Every variant must read to the same result as Plain read plainly.
TEST(CueSheet, ReadsTheSameSheetHoweverItsRipperWroteIt) {
    std::string lowercase = Plain;
    // None of these keywords appears inside the sheet's texts or file name, so replacing them
    // across the whole text changes only keywords.
    for (const char* keyword : {"PERFORMER", "FILE", "TRACK", "AUDIO", "TITLE", "INDEX", "WAVE"}) {
        std::string lower = keyword;
        // Subtracting 'A' and adding 'a' is right only for ASCII capitals, which is all the
        // keywords hold.
        for (char& c : lower)
            c = static_cast<char>(c - 'A' + 'a');
        lowercase = Replaced(lowercase, keyword, lower);
    }
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"as it is", Plain},
        {"CR LF", Replaced(Plain, "\n", "\r\n")},
        {"CR alone", Replaced(Plain, "\n", "\r")},
        {"lowercase keywords", lowercase},
        {"tabs", Replaced(Plain, "  ", "\t")},
        {"unquoted texts",
         Replaced(Replaced(Plain, "\"Zwei\"", "Zwei"), "\"set one.wav\"", "set one.wav")},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + Plain},
        {"UTF-16 LE with a byte order mark", "\xFF\xFE" + Utf16(Plain, false)},
        {"UTF-16 BE with a byte order mark", "\xFE\xFF" + Utf16(Plain, true)},
        {"UTF-16 LE, CR LF", "\xFF\xFE" + Utf16(Replaced(Plain, "\n", "\r\n"), false)},
        {"UTF-16 LE without a mark", Utf16(Plain, false)},
        {"UTF-16 BE without a mark", Utf16(Plain, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CueSheet sheet = ReadCueSheet(c.bytes, 1252);
        EXPECT_EQ(sheet.fileName, "set one.wav");
        EXPECT_EQ(sheet.disc.performer, "Ensemble Ærø");
        ASSERT_EQ(sheet.tracks.size(), 2u);
        EXPECT_EQ(sheet.tracks[0].texts.title, "夜曲 𝄞");
        EXPECT_EQ(sheet.tracks[1].texts.title, "Zwei");
        EXPECT_EQ(sheet.tracks[1].pregapFrames, 2 * 75 + 10);
        EXPECT_EQ(sheet.tracks[1].startFrames, 3 * 75);
        EXPECT_EQ(sheet.tracks[1].line, 9);
    }
}

// An unquoted text runs to the end of its line with outer spaces trimmed and inner ones kept. A
// quoted text ends at its closing quote and what follows is dropped. Single quotes are plain
// characters.
TEST(CueSheet, TakesAnUnquotedTextToTheEndOfItsLine) {
    const struct {
        const char* line;
        const char* title;
    } cases[] = {
        {"TITLE one two", "one two"},
        {"TITLE   one  two  ", "one  two"},
        {"TITLE \"one two\" three", "one two"},
        {"TITLE \"\"", ""},
        {"TITLE", ""},
        {"TITLE 'single quotes' stay", "'single quotes' stay"},
    };
    for (const auto& c : cases) {
        // The REM GENRE on the next line checks that the title does not run into it, and that an
        // unquoted REM value keeps its inner space too.
        const CueSheet sheet =
            ReadCueSheet("FILE a.mp3 MP3\nTRACK 01 AUDIO\n" + std::string(c.line) +
                             "\nREM GENRE Jazz Fusion\nINDEX 01 00:00:00\n",
                         1252);
        EXPECT_EQ(sheet.tracks.at(0).texts.title, c.title) << c.line;
        EXPECT_EQ(sheet.tracks.at(0).texts.genre, "Jazz Fusion") << c.line;
        EXPECT_EQ(sheet.fileName, "a.mp3");
    }
    // An unquoted FILE name keeps its inner space while the last word, the file type, is split
    // off. Single-digit TRACK, INDEX and time fields are accepted.
    EXPECT_EQ(ReadCueSheet("FILE  my set.wav  WAVE\nTRACK 1 AUDIO\nINDEX 1 0:0:0\n", 1252).fileName,
              "my set.wav");
}

// A text from a sheet becomes a file name and is printed: a terminal must not take any of it as
// a command (ESC ] 0 ; ... BEL sets its title).
TEST(CueSheet, LeavesNoControlCharacterInItsTexts) {
    // ESC, BEL, TAB, DEL and a C1 control written in UTF-8 (U+009B) each turn into one space,
    // while the no-break space and printable letters stay.
    const struct {
        const char* title;
        const char* read;
    } cases[] = {
        {"a\x1B]0;PWNED\x07"
         "b",
         "a ]0;PWNED b"},
        {"tab\there", "tab here"},
        {"del\x7F", "del "},
        {"c1 \xC2\x9B"
         "31m",
         "c1  31m"},
        {"\xC2\xA0no-break space stays", "\xC2\xA0no-break space stays"},
        {"Ærø 夜曲", "Ærø 夜曲"},
    };
    for (const auto& c : cases) {
        // The same text goes into the disc PERFORMER, the FILE name, the track TITLE and a REM
        // GENRE, so each path through the reader is checked.
        const std::string text = "PERFORMER \"" + std::string(c.title) + "\"\nFILE \"" + c.title +
                                 ".mp3\" MP3\nTRACK 01 AUDIO\nTITLE \"" + c.title +
                                 "\"\nREM GENRE \"" + c.title + "\"\nINDEX 01 00:00:00\n";
        // The sheet is valid UTF-8 as written, so code page 1252 plays no part.
        const CueSheet sheet = ReadCueSheet(text, 1252);
        EXPECT_EQ(sheet.disc.performer, c.read);
        EXPECT_EQ(sheet.fileName, std::string(c.read) + ".mp3");
        EXPECT_EQ(sheet.tracks.at(0).texts.title, c.read);
        EXPECT_EQ(sheet.tracks.at(0).texts.genre, c.read);
    }
}

// Lines the reader has no use for are passed over, even where they would be faults elsewhere.
// These include a REM COMMENT with an open quote, a line whose first word is a quoted "FILE", and
// an INDEX with an out-of-range number behind an unknown word.
TEST(CueSheet, PassesOverLinesItHasNoUseFor) {
    const std::string sheet = "CATALOG 0123456789012\n"
                              "CDTEXTFILE \"disc.cdt\"\n"
                              "REM COMMENT \"an unclosed quote\n"
                              "\"FILE b.mp3 MP3\n"
                              "FILE \"a.mp3\" MP3\n"
                              "zz INDEX 4294567296 00:00:00\n"
                              "TRACK 01 AUDIO\n"
                              "  FLAGS DCP\n"
                              "  ISRC GBAYE0000351\n"
                              "  PREGAP 00:02:00\n"
                              "  zz INDEX 4294567296 00:00:00\n"
                              "  INDEX 01 00:00:00\n"
                              "  INDEX 02 00:01:00\n"
                              "  POSTGAP 00:02:00\n"
                              "TRACK 02 AUDIO\n"
                              "  INDEX 01 1020:00:00\n";
    const CueSheet read = ReadCueSheet(sheet, 1252);
    ASSERT_EQ(read.tracks.size(), 2u);
    EXPECT_EQ(read.tracks[0].startFrames, 0);
    // The PREGAP line sets no pregapFrames, and INDEX 02 does not move track 1's start.
    EXPECT_FALSE(read.tracks[0].pregapFrames);
    // A recording of 17 hours: minutes past 99.
    EXPECT_EQ(read.tracks[1].startFrames, 1020L * 60 * 75);
}

// A date a tag can hold is kept and turned into ISO form: a year, day.month.year, day/month/year
// or ISO. Anything else, an impossible day such as 31 February included, leaves the date empty and
// adds one note naming its line.
TEST(CueSheet, ReadsDatesATagCanHoldAndNotesTheRest) {
    const struct {
        const char* written;
        const char* date;
    } cases[] = {
        {"1999", "1999"},
        {"01.02.2003", "2003-02-01"},
        {"01/02/2003", "2003-02-01"},
        {"2003-02-01", "2003-02-01"},
        {"\"2003\"", "2003"},
        {"31.02.2003", ""},
        {"1999 or 2000", ""},
        {"sometime", ""},
    };
    for (const auto& c : cases) {
        const CueSheet sheet =
            ReadCueSheet("REM DATE " + std::string(c.written) +
                             "\nFILE a.mp3 MP3\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
                         1252);
        EXPECT_EQ(sheet.disc.date, c.date) << c.written;
        // An empty expected date means the REM DATE was set aside, so exactly one note must stand
        // for it.
        if (*c.date) {
            EXPECT_TRUE(sheet.notes.empty()) << c.written;
        } else {
            ASSERT_EQ(sheet.notes.size(), 1u) << c.written;
            EXPECT_TRUE(sheet.notes[0].starts_with("line 1: REM DATE")) << sheet.notes[0];
        }
    }
    // A REM DATE inside a track goes to that track alone, and 24/12/1999 shows that the slash form
    // reads the day first.
    const CueSheet track = ReadCueSheet(
        "FILE a.mp3 MP3\nTRACK 01 AUDIO\nREM DATE 24/12/1999\nINDEX 01 00:00:00\n", 1252);
    EXPECT_EQ(track.tracks.at(0).texts.date, "1999-12-24");
    EXPECT_EQ(track.disc.date, "");
}

// The path becomes sheet.name and the start of each fault. A missing file adds the system's
// reason, and a folder is refused as not a regular file.
TEST(CueSheet, ReadsAFileAndNamesItInEachFault) {
    TempFolder folder;
    const std::string path = WriteFile(folder / "album.cue", Album);
    const CueSheet sheet = snipora::ReadCueSheetFile(path, 1252);
    EXPECT_EQ(sheet.tracks.size(), 3u);
    EXPECT_EQ(sheet.name, path);
    const std::string bad = WriteFile(folder / "bad.cue", "FILE a.mp3 MP3\nTRACK 01 AUDIO\n");
    // Each pair is a path and the text its message must start with.
    for (const auto& [sheetPath, says] :
         {std::pair(bad, bad + ": line 2: track 1 has no INDEX 01"),
          std::pair(folder / "missing.cue", folder / "missing.cue: cannot read it: No such file"),
          std::pair(folder.Path(), folder.Path() + ": it is not a regular file")}) {
        try {
            snipora::ReadCueSheetFile(sheetPath, 1252);
            ADD_FAILURE() << sheetPath << ": accepted";
        } catch (const CueSheetError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(says)) << error.what();
        }
    }
}

// A count of 1/75 s frames, a sample rate and the samples they must give.
struct FramesCase {
    std::int64_t frames;
    std::int32_t rate;
    std::int64_t samples;
};

// Samples are frames * rate / 75. The result is exact when 75 divides the rate (44100 / 75 = 588
// per frame) and rounded to the nearest sample otherwise: 1 frame at 32000 Hz is 426.67, giving
// 427, and at 16000 Hz it is 213.33, giving 213. The last case is the time 99:59:74, or 449999
// frames.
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

// A FIFO with no writer blocks an open or a read, /dev/zero never ends, and big is 2 << 20 bytes,
// 2 MiB, of spaces. Each must throw, and the test only finishes if the reader waits on none of
// them.
TEST(CueSheet, RefusesAFileThatIsNoCueSheetWithoutWaitingOnIt) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo.cue").c_str(), 0600), 0);
    const std::string big = WriteFile(folder / "big.cue", std::string(2 << 20, ' '));
    for (const std::string& path : {folder / "fifo.cue", std::string("/dev/zero"), big})
        EXPECT_THROW(snipora::ReadCueSheetFile(path, 1252), CueSheetError) << path;
}

// A FILE line names the input when its base name matches regardless of case, with the folders
// dropped whichever slash they use. The sheet may also name a lossless rip (wav, flac, ape) with
// the same stem. The stem must match whole ("set" against "set.two"), and no extension, a text
// extension or an empty name do not match.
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
        // Sheets name the lossless rip the MP3 was made from.
        {"set.wav", "/music/set.mp3", true},
        {"C:\\Rips\\SET.FLAC", "/music/set.mp3", true},
        {"set.one.ape", "set.one.mp3", true},
        {"set.txt", "/music/set.mp3", false},
        {"set", "/music/set.mp3", false},
        {"set.wav", "/music/set.two.mp3", false},
        {"other.wav", "/music/set.mp3", false},
        {"other.mp3", "/music/set.mp3", false},
        {"", "set.mp3", false},
    };
    for (const Case& c : cases) {
        CueSheet sheet;
        sheet.fileName = c.fileLine;
        EXPECT_EQ(snipora::CueNamesFile(sheet, c.input), c.names) << c.fileLine;
    }
}

// When no sheet is beside the input, CueBeside gives an empty string. set.mp3.CUE is found despite
// its upper-case extension, set.cue wins once both exist, and a folder named like a sheet is not
// taken.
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
