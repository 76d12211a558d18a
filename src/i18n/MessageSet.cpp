/*
 * Reads the "Messages" section of a language file into a TMessageSet. Each non-empty text is
 * converted from the ANSI code page to UTF-8. The last three keys have English fallbacks; the
 * others stay empty when missing.
 */
#include "i18n/MessageSet.h"

#include "base/AnsiCodePage.h"
#include "base/ProfileFile.h"

std::string UnescapeLineBreaks(std::string text) {
    // Searching again from the start after each replacement is sound because "\r\n" cannot form
    // "#13#10"; "a#13#10b" becomes "a\r\nb".
    for (std::size_t at = text.find("#13#10"); at != std::string::npos; at = text.find("#13#10"))
        text.replace(at, 6, "\r\n");
    return text;
}

namespace snipora {

TMessageSet ReadMessageSet(const std::string& languageFile) {
    // A key that is present but blank counts as missing, so it also gets the fallback. The
    // fallback is returned without code-page conversion.
    const auto read = [&](const char* key, const char* fallback = "") {
        const std::string text = snipora::Profile::ReadString(languageFile, "Messages", key, "");
        return text.empty() ? std::string(fallback) : snipora::AnsiCodePage::ToUtf8(text);
    };
    TMessageSet set;
    set.Ms_Opening = read("Ms_Opening");
    set.Ms_Error = read("Ms_Error");
    set.Ms_Waiting = read("Ms_Waiting");
    set.Ms_Mono = read("Ms_Mono");
    set.Ms_Stereo = read("Ms_Stereo");
    set.Ms_Info = read("Ms_Info");
    set.Ms_NotMP3 = read("Ms_NotMP3");
    // Line breaks are unescaped after conversion, and only in this message.
    set.Ms_NotSaveName = UnescapeLineBreaks(read("Ms_NotSaveName"));
    set.Ms_NotSave = read("Ms_NotSave");
    set.Ms_EmptySelection =
        read("Ms_EmptySelection",
             "The selection is empty. Move the end point after the start point to save a clip.");
    set.Ms_TextNotInCodePage =
        read("Ms_TextNotInCodePage",
             "The %s field holds characters that the tag's code page cannot store. Save it with "
             "those characters replaced by \"?\"?");
    set.Ms_CommentCut =
        read("Ms_CommentCut", "With a track number the tag keeps only the first 28 bytes of the "
                              "comment, so \"%s\" would be cut off. Save it so?");
    return set;
}

} // namespace snipora
