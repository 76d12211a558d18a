/*
 * Tests reading the [Messages] section of a language file into a TMessageSet. Each Ms_ key fills
 * its field, keys match without regard to case, and bytes are decoded in code page 1252. Only
 * Ms_NotSaveName has its #13#10 marks turned into line breaks. Without the section or the file,
 * the nine older texts are empty while Ms_EmptySelection and Ms_TextNotInCodePage keep the English
 * defaults below, and an empty entry acts as a missing one.
 */
#include "i18n/MessageSet.h"
#include "base/AnsiCodePage.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

const std::string EmptySelectionEnglish =
    "The selection is empty. Move the end point after the start point to save a clip.";
const std::string TextNotInCodePageEnglish =
    "The %s field holds characters that the tag's code page cannot store. Save it with those "
    "characters replaced by \"?\"?";

class MessageSetRead : public testing::Test {
protected:
    snipora::TMessageSet Read(const std::string& bytes) {
        const std::string path = folder / "Language.isl";
        WriteFile(path, bytes);
        return snipora::ReadMessageSet(path);
    }
    TempFolder folder;
    snipora::AnsiCodePage::ScopedSelection western{1252};
};

TEST(UnescapeLineBreaks, TurnsEveryMarkIntoCarriageReturnAndLineFeed) {
    // "#13#1" is an incomplete mark and stays as it is; in "##13#10" the first "#" is plain and
    // the following "#13#10" becomes CR LF.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"save as:#13#10", "save as:\r\n"},
        {"a#13#10b#13#10c", "a\r\nb\r\nc"},
        {"#13#10#13#10", "\r\n\r\n"},
        {"#13#1", "#13#1"},
        {"##13#10", "#\r\n"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(UnescapeLineBreaks(text), expected) << text;
}

TEST_F(MessageSetRead, ReadsEveryTextAndBreaksLinesOnlyInNotSaveName) {
    const auto set = Read("[Messages]\r\n"
                          "Ms_Opening=Opening#13#10......\r\n"
                          "Ms_Waiting=Wait\r\n"
                          "Ms_Mono=Mono\r\n"
                          "Ms_Stereo=St\xE9r\xE9o\r\n"
                          "ms_info=Info\r\n"
                          "Ms_NotMP3=Not MP3\r\n"
                          "Ms_NotSaveName=Not as:#13#10line two:#13#10\r\n"
                          "Ms_Error=Error\r\n"
                          "Ms_NotSave=Not saved\r\n"
                          "Ms_EmptySelection=Empty\r\n"
                          "Ms_TextNotInCodePage=Field %s\r\n");
    // Ms_Opening keeps its mark as written.
    EXPECT_EQ(set.Ms_Opening, "Opening#13#10......");
    EXPECT_EQ(set.Ms_Waiting, "Wait");
    EXPECT_EQ(set.Ms_Mono, "Mono");
    // 0xE9 is "é" in Windows-1252.
    EXPECT_EQ(set.Ms_Stereo, "Stéréo");
    // The file's "ms_info" fills Ms_Info, since keys match without regard to case.
    EXPECT_EQ(set.Ms_Info, "Info");
    EXPECT_EQ(set.Ms_NotMP3, "Not MP3");
    EXPECT_EQ(set.Ms_NotSaveName, "Not as:\r\nline two:\r\n");
    EXPECT_EQ(set.Ms_Error, "Error");
    EXPECT_EQ(set.Ms_NotSave, "Not saved");
    EXPECT_EQ(set.Ms_EmptySelection, "Empty");
    EXPECT_EQ(set.Ms_TextNotInCodePage, "Field %s");
}

TEST_F(MessageSetRead, WithoutTheSectionTheNineAreEmptyAndTheTwoLaterOnesEnglish) {
    // The same key in another section does not count, and an empty file gives the same result.
    for (const std::string file : {"[FrmVE3Zezeva]\r\nMs_Opening=elsewhere\r\n", ""}) {
        const auto set = Read(file);
        for (const std::string* text :
             {&set.Ms_Opening, &set.Ms_Waiting, &set.Ms_Mono, &set.Ms_Stereo, &set.Ms_Info,
              &set.Ms_NotMP3, &set.Ms_NotSaveName, &set.Ms_Error, &set.Ms_NotSave})
            EXPECT_EQ(*text, "");
        EXPECT_EQ(set.Ms_EmptySelection, EmptySelectionEnglish);
        EXPECT_EQ(set.Ms_TextNotInCodePage, TextNotInCodePageEnglish);
    }
    // A missing file also gives the English defaults.
    EXPECT_EQ(snipora::ReadMessageSet(folder / "missing.isl").Ms_EmptySelection,
              EmptySelectionEnglish);
}

TEST_F(MessageSetRead, AMissingKeyEmptiesOnlyItsText) {
    // An empty Ms_EmptySelection keeps its English default, while an empty Ms_Error and an absent
    // Ms_Waiting both stay empty.
    const auto set = Read("[Messages]\nMs_Opening=Opening\nMs_Error=\nMs_EmptySelection=\n");
    EXPECT_EQ(set.Ms_Opening, "Opening");
    EXPECT_EQ(set.Ms_Error, "");
    EXPECT_EQ(set.Ms_Waiting, "");
    EXPECT_EQ(set.Ms_EmptySelection, EmptySelectionEnglish);
}

} // namespace
