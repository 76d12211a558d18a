/*
 * Checks how the track and genre arguments are parsed and how BuildTag fills the fixed-size ID3v1
 * record from TagOptions. Field and Padded from the support headers turn a record field and an
 * expected text into comparable byte strings of the field's width. Three behaviours are pinned
 * down: no option at all gives an all-zero record, any option gives a full tag, and texts are
 * converted to the selected ANSI code page and cut to fit.
 */
#include "cli/common/TagOptions.h"
#include "base/AnsiCodePage.h"
#include "cli/common/UsageError.h"
#include "support/DoubleByteText.h"
#include "support/TagFieldBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace snipora;

namespace {

// A number outside 1 to 255 gives 0 rather than an error, even one too long for any integer type.
// Leading zeros and a plus sign are accepted.
TEST(ParseTrack, OutsideOneTo255MeansNone) {
    const std::pair<const char*, int> cases[] = {
        {"1", 1},   {"7", 7},   {"255", 255},
        {"0", 0},   {"256", 0}, {"-3", 0},
        {"007", 7}, {"+9", 9},  {"99999999999999999999999", 0},
    };
    for (auto [text, track] : cases)
        EXPECT_EQ(ParseTrack(text), track) << text;
    // Only text that is not wholly a number throws.
    for (const char* text : {"", "x", "7a", "-", "1.5"})
        EXPECT_THROW(ParseTrack(text), UsageError) << text;
}

TEST(ParseGenre, TakesANumberOrANameInAnyCase) {
    const std::pair<const char*, int> cases[] = {
        {"0", 0},     {"17", 17},   {"255", 255},      {"200", 200}, {"Rock", 17},
        {"rOCK", 17}, {"Blues", 0}, {"Synthpop", 147}, {"r&b", 14},  {"hip-hop", 7},
    };
    for (auto [text, genre] : cases)
        EXPECT_EQ(ParseGenre(text), genre) << text;
    // Names must match whole words, so a leading space or an extra letter throws, and so does a
    // number outside 0 to 255.
    for (const char* text : {"256", "-1", "Rocks", "", " Rock"})
        EXPECT_THROW(ParseGenre(text), UsageError) << text;
}

TEST(BuildTag, NoTagOptionLeavesTheRecordZero) {
    TId3v1Tag tag = BuildTag(TagOptions{});
    TId3v1Tag zero{};
    // Every byte is compared, so with no option set BuildTag does not even write the marker.
    EXPECT_EQ(std::memcmp(&tag, &zero, sizeof tag), 0);
}

// Setting only the year still gives the marker, padded empty texts, track 0 and genre 255 for the
// fields nobody set.
TEST(BuildTag, AnyTagOptionGivesATagWithDefaultsForTheRest) {
    TagOptions options;
    options.Year = "2024";
    TId3v1Tag tag = BuildTag(options);
    EXPECT_EQ(Field(tag.Marker, 3), "TAG");
    EXPECT_EQ(Field(tag.Year, 4), "2024");
    EXPECT_EQ(Field(tag.Title, 30), Padded("", 30));
    EXPECT_EQ(tag.Track, 0);
    EXPECT_EQ(tag.Genre, 255);
}

// "20245" is cut to the 4-byte year, "2024". The 40-character texts are cut to 30, and the comment
// is cut to 28 once a track is set.
TEST(BuildTag, CutsTextsToTheirFieldsAndTheCommentTo28WithATrack) {
    const std::string forty(40, 'x');
    TagOptions options;
    options.Title = forty;
    options.Artist = "Artist";
    options.Album = forty;
    options.Year = "20245";
    options.Comment = forty;
    options.Genre = 17;
    TId3v1Tag tag = BuildTag(options);
    EXPECT_EQ(Field(tag.Title, 30), forty.substr(0, 30));
    EXPECT_EQ(Field(tag.Artist, 30), Padded("Artist", 30));
    EXPECT_EQ(Field(tag.Album, 30), forty.substr(0, 30));
    EXPECT_EQ(Field(tag.Year, 4), "2024");
    EXPECT_EQ(Field(tag.Comment, 30), forty.substr(0, 30));
    EXPECT_EQ(tag.Genre, 17);

    // Only the track changes between the two builds, so the shorter comment comes from the track
    // alone.
    options.Track = 7;
    tag = BuildTag(options);
    EXPECT_EQ(Field(tag.Comment, 30), Padded(forty.substr(0, 28), 30));
    EXPECT_EQ(tag.Track, 7);
}

TEST(BuildTag, StoresTextsInTheAnsiCodePageWithoutSplittingACharacter) {
    TagOptions options;
    options.Artist = "Caf\xC3\xA9 \xE2\x82\xAC"; // "Café €"
    options.Title = OverlongTitleUtf8;
    {
        // The braces end this selection before code page 936 is chosen below.
        AnsiCodePage::ScopedSelection western(1252);
        EXPECT_EQ(Field(BuildTag(options).Artist, 30), Padded("Caf\xE9 \x80", 30));
    }
    AnsiCodePage::ScopedSelection chinese(936);
    // In the double-byte code page the cut must fall between characters; the expected bytes come
    // from the support data.
    EXPECT_EQ(Field(BuildTag(options).Title, 30), Padded(OverlongTitleCutAnsi, 30));
}

} // namespace
