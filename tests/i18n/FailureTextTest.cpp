/*
 * Tests how the failure reasons of the clip writer and the file opening become text. The built-in
 * table must give Chinese apart from paths, "MP3" and the system's own error text. The shipped
 * English file must reproduce FileFailure::Text word for word. Each shipped language must hold
 * every key and keep or omit the "%s" place just as the English does. Missing, empty or unknown
 * entries must fall back to English. EveryFailure supplies one failure of each kind plus several
 * NotRegularFile variants, and SystemText builds the suffix the texts end with.
 */
#include "i18n/FailureText.h"

#include "base/AnsiCodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

using snipora::FileFailure;
using Kind = FileFailure::Kind;

namespace {

// The shipped .isl files are read from the folder this macro names.
const std::string Languages = SNIPORA_LANGUAGES;

// Every reason the clip writer and the opening give, with what it names and a system error
// where it carries one.
std::vector<FileFailure> EveryFailure() {
    return {{Kind::NoFileName, 0, ""},
            {Kind::NoFolder, ENOENT, "/music/new"},
            {Kind::FolderNotWritable, EROFS, "/media/cd"},
            {Kind::NameTooLong, ENAMETOOLONG, ""},
            {Kind::IsFolder, 0, ""},
            {Kind::NotRegularFile, 0, "a character device"},
            {Kind::NotRegularFile, 0, "a block device"},
            {Kind::NotRegularFile, 0, "a FIFO"},
            {Kind::NotRegularFile, 0, "a socket"},
            {Kind::NotRegularFile, 0, "a special file"},
            {Kind::WriteProtected, EACCES, ""},
            {Kind::MountPoint, EBUSY, ""},
            {Kind::CannotCreate, EPERM, "/music"},
            {Kind::CannotReplace, EXDEV, ""},
            {Kind::WriteError, ENOSPC, ""},
            {Kind::ReadError, EIO, "/music/song.mp3"},
            {Kind::SameFile, 0, ""},
            {Kind::SourceGone, ENOENT, "/music/song.mp3"},
            {Kind::NotMp3, 0, ""},
            {Kind::NoAudio, 0, ""},
            {Kind::RangeRefused, 0, "the range ends before it starts"},
            {Kind::StreamRefused, 0, "the frames change their sample rate"}};
}

std::string SystemText(int error) {
    // Zero yields an empty suffix, so failures without a system error are compared with nothing;
    // ENOENT yields " (" plus strerror(ENOENT) plus ")".
    return error == 0 ? std::string() : std::string(" (") + std::strerror(error) + ")";
}

// Only ASCII letters count, so the bytes of Chinese UTF-8 text, all above 0x7F, never match.
bool HasLatinLetter(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

} // namespace

TEST(FailureText, BuiltInTextsAreChineseButForTheNamesAndTheSystemsOwnText) {
    const snipora::TFailureTexts chinese = snipora::BuiltInFailureTexts();
    for (const FileFailure& failure : EveryFailure()) {
        std::string text = snipora::FailureText(failure, chinese);
        // The system's text follows where the English has it too.
        const std::string system =
            failure.Text().ends_with(SystemText(failure.error)) ? SystemText(failure.error) : "";
        ASSERT_TRUE(text.ends_with(system)) << failure.Text();
        text.resize(text.size() - system.size());
        // Paths are shown as they are; the kinds of special file are said in Chinese.
        if (failure.kind != Kind::NotRegularFile && !failure.about.empty()) {
            // The path must appear unchanged; erasing it keeps its Latin letters from failing the
            // letter check below.
            const std::size_t at = text.find(failure.about);
            ASSERT_NE(at, std::string::npos) << failure.Text();
            text.erase(at, failure.about.size());
        }
        // Only the first "MP3" is erased, since a Chinese text may keep the format's name.
        if (const std::size_t mp3 = text.find("MP3"); mp3 != std::string::npos)
            text.erase(mp3, 3);
        EXPECT_FALSE(HasLatinLetter(text)) << text;
        // Something Chinese must remain after stripping, so an empty built-in entry fails here.
        EXPECT_FALSE(text.empty()) << failure.Text();
    }
    // An opening failure names no path: only the Chinese prefix and the system suffix.
    EXPECT_EQ(snipora::OpenFailureText(ENOENT, chinese), "无法读取" + SystemText(ENOENT));
    // The player's own message follows in parentheses as given.
    EXPECT_EQ(snipora::PlayFailureText("No audio output", chinese), "无法播放 (No audio output)");
}

TEST(FailureText, TheShippedEnglishFileSaysWhatTheFailureSays) {
    snipora::AnsiCodePage::ScopedSelection western(1252);
    const snipora::TFailureTexts english = snipora::ReadFailureTexts(Languages + "/English.isl");
    // The English file must hold exactly as many texts as the program has keys.
    EXPECT_EQ(english.size(), snipora::FailureKeys().size());
    for (const FileFailure& failure : EveryFailure())
        EXPECT_EQ(snipora::FailureText(failure, english), failure.Text());
    EXPECT_EQ(snipora::OpenFailureText(EACCES, english), "cannot be read" + SystemText(EACCES));
    // An empty player message adds no parentheses.
    EXPECT_EQ(snipora::PlayFailureText("", english), "cannot be played");
}

TEST(FailureText, EveryShippedLanguageHasEveryReasonAndKeepsItsPlaceForTheName) {
    snipora::AnsiCodePage::ScopedSelection western(1252);
    const snipora::TFailureTexts english = snipora::ReadFailureTexts(Languages + "/English.isl");
    for (const char* language : {"Spanish", "German", "Italian", "French"}) {
        const snipora::TFailureTexts texts =
            snipora::ReadFailureTexts(Languages + "/" + language + ".isl");
        for (const std::string& key : snipora::FailureKeys()) {
            ASSERT_TRUE(texts.contains(key)) << language << " " << key;
            // A translation must carry "%s" just where the English does, or the name would be lost
            // or shown as "%s".
            EXPECT_EQ(texts.at(key).find("%s") != std::string::npos,
                      english.at(key).find("%s") != std::string::npos)
                << language << " " << key;
        }
    }
}

TEST(FailureText, MissingTextsAndUnknownKindsOfFileFallBackToEnglish) {
    const FileFailure sameFile{Kind::SameFile, 0, ""};
    const FileFailure door{Kind::NotRegularFile, 0, "a door"};
    // Each case pairs a label for the assertion message with the texts and the failure; every one
    // must give the English Text().
    const struct {
        const char* what;
        snipora::TFailureTexts texts;
        FileFailure failure;
    } cases[] = {
        {"no texts at all", {}, sameFile},
        {"the key left empty", {{"Ms_FailSameFile", ""}}, sameFile},
        {"another key only", {{"Ms_FailIsFolder", "ist ein Ordner"}}, sameFile},
        {"a kind of file without a key", snipora::BuiltInFailureTexts(), door},
    };
    for (const auto& c : cases)
        EXPECT_EQ(snipora::FailureText(c.failure, c.texts), c.failure.Text()) << c.what;
    // With no texts at all, opening failures still get the English prefix and the system suffix.
    EXPECT_EQ(snipora::OpenFailureText(EIO, {}), "cannot be read" + SystemText(EIO));
}
