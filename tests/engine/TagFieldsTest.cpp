/*
 * Tests the conversion between ID3v1 tag bytes and editable UTF-8 field texts. BuildId3v1Tag fills
 * a tag from texts: it reads the track number and stores each text in the selected ANSI code page,
 * cut to its field width. TagFieldTexts and TagFieldText go the other way. Tests that depend on
 * the code page select one with AnsiCodePage::ScopedSelection.
 */
#include "engine/TagFields.h"

#include "base/AnsiCodePage.h"
#include "support/DoubleByteText.h"
#include "support/TagFieldBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace snipora;

namespace {

TEST(BuildId3v1Tag, LeavesEveryByteZeroWithoutInclude) {
    TTagFieldTexts fields;
    fields.Title = "Title";
    fields.Track = "7";
    fields.GenreIndex = 3;
    // Without include, the texts, track and genre are all ignored. The result equals a
    // value-initialised tag byte for byte.
    const TId3v1Tag tag = BuildId3v1Tag(false, fields);
    const TId3v1Tag zero{};
    EXPECT_EQ(std::memcmp(&tag, &zero, sizeof tag), 0);
}

TEST(BuildId3v1Tag, GivesEmptyFieldsAMarkerAndNoGenre) {
    const TId3v1Tag tag = BuildId3v1Tag(true, TTagFieldTexts{});
    EXPECT_EQ(Field(tag.Marker, 3), "TAG");
    EXPECT_EQ(Field(tag.Title, 30), std::string(30, '\0'));
    EXPECT_EQ(Field(tag.Comment, 30), std::string(30, '\0'));
    EXPECT_EQ(tag.Track, 0);
    // With no genre chosen, the genre byte is 255 rather than zero.
    EXPECT_EQ(tag.Genre, 255);
}

TEST(BuildId3v1Tag, ReadsTheTrackAndMakesRoomForIt) {
    AnsiCodePage::ScopedSelection western(1252);
    const std::string comment(30, 'c');
    const struct {
        const char* track;
        int number;
    } cases[] = {{"", 0},  {"0", 0},  {"abc", 0}, {"-3", 0},   {"256", 0},
                 {"7", 7}, {" 7", 7}, {"1", 1},   {"255", 255}};
    // Only a whole number from 1 to 255 is kept, and a leading space is allowed. Zero, negatives,
    // text and 256 give no track. A kept track takes the comment's last two bytes, as in ID3v1.1,
    // so the 30 c's shrink to 28.
    for (const auto& c : cases) {
        TTagFieldTexts fields;
        fields.Track = c.track;
        fields.Comment = comment;
        const TId3v1Tag tag = BuildId3v1Tag(true, fields);
        EXPECT_EQ(tag.Track, c.number) << c.track;
        const std::size_t kept = c.number ? 28 : 30;
        EXPECT_EQ(Field(tag.Comment, 30), Padded(comment.substr(0, kept), 30)) << c.track;
    }
}

TEST(BuildId3v1Tag, CutsTextsToTheirFieldWidthsInTheCodePage) {
    AnsiCodePage::ScopedSelection western(1252);
    TTagFieldTexts fields;
    // The five UTF-8 bytes become four bytes in code page 1252, one per character.
    fields.Title = "Caf\xC3\xA9";
    fields.Album = std::string(40, 'A');
    fields.Year = "20245";
    fields.GenreIndex = 147;
    const TId3v1Tag tag = BuildId3v1Tag(true, fields);
    EXPECT_EQ(Field(tag.Title, 30), Padded("Caf\xE9", 30));
    EXPECT_EQ(Field(tag.Album, 30), std::string(30, 'A'));
    EXPECT_EQ(Field(tag.Year, 4), "2024");
    EXPECT_EQ(tag.Genre, 147);

    AnsiCodePage::ScopedSelection chinese(936);
    // In code page 936 characters can take two bytes, and the cut title must match the prepared
    // expected text.
    fields.Title = OverlongTitleUtf8;
    EXPECT_EQ(Field(BuildId3v1Tag(true, fields).Title, 30), Padded(OverlongTitleCutAnsi, 30));
}

TEST(TagFieldTexts, ShowsTextsUpToTheFirstZeroByte) {
    AnsiCodePage::ScopedSelection chinese(936);
    TId3v1Tag tag{};
    std::memcpy(tag.Title, std::string(30, 'T').data(), 30);
    // The zero at the fifth byte ends the artist, so the bytes after it are never shown.
    std::memcpy(tag.Artist, "Abcd\0ef", 7);
    // Trailing spaces are kept, not trimmed.
    std::memcpy(tag.Album, "Album  ", 7);
    std::memcpy(tag.Year, "1999", 4);
    // The three bytes copied are the character's two code-page bytes and a space; they read back
    // as UTF-8.
    std::memcpy(tag.Comment, (ZhongAnsi + " ").data(), 3);
    tag.Track = 7;
    tag.Genre = 147;
    const TTagFieldTexts fields = TagFieldTexts(tag);
    EXPECT_EQ(fields.Title, std::string(30, 'T'));
    EXPECT_EQ(fields.Artist, "Abcd");
    EXPECT_EQ(fields.Album, "Album  ");
    EXPECT_EQ(fields.Year, "1999");
    EXPECT_EQ(fields.Comment, "中 ");
    EXPECT_EQ(fields.Track, "7");
    EXPECT_EQ(fields.GenreIndex, 147);
}

TEST(TagFieldTexts, LeavesNoTrackAndUnknownGenresEmpty) {
    TId3v1Tag tag{};
    for (int genre : {148, 255}) {
        // 147 is kept above, while 148 and 255 both read back as -1.
        tag.Genre = static_cast<std::uint8_t>(genre);
        EXPECT_EQ(TagFieldTexts(tag).GenreIndex, -1) << genre;
    }
    // A track byte of zero gives an empty text, not "0".
    EXPECT_EQ(TagFieldTexts(tag).Track, "");
}

TEST(TagFieldText, EndsAtTheFirstZeroOrTheFieldWidthAndDecodesTheAnsiCodePage) {
    AnsiCodePage::ScopedSelection western(1252);
    EXPECT_EQ(TagFieldText("ab\0cd", 5), "ab");
    EXPECT_EQ(TagFieldText("abcde", 5), "abcde");
    EXPECT_EQ(TagFieldText("ab  \0", 5), "ab  ");
    EXPECT_EQ(TagFieldText("Caf\xE9\0", 5), "Caf\xC3\xA9");
}

} // namespace
