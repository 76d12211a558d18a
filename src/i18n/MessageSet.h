#pragma once

#include <string>

// The text with every "#13#10" turned into a carriage return and a line feed.
std::string UnescapeLineBreaks(std::string text);

namespace snipora {

// The texts of the main window's busy panel and message boxes, in UTF-8.
struct TMessageSet {
    std::string Ms_Opening;
    std::string Ms_Waiting;
    std::string Ms_Mono;
    std::string Ms_Stereo;
    std::string Ms_Info;
    std::string Ms_NotMP3;
    std::string Ms_NotSaveName;
    std::string Ms_Error;
    std::string Ms_NotSave;
    std::string Ms_EmptySelection;
    // "%s" stands for the name of the tag field.
    std::string Ms_TextNotInCodePage;
    // "%s" stands for the end of the comment that a track number leaves no room for.
    std::string Ms_CommentCut;
};

// The section "Messages" of a language file, read afresh. A text the file lacks is empty,
// except those that came after the first nine: where a file lacks them or leaves them
// empty they are English, so no message box ever comes up empty for them.
TMessageSet ReadMessageSet(const std::string& languageFile);

} // namespace snipora
