/*
 * Renders a ChapterList for --info in two forms. ChaptersToText writes a heading and a numbered
 * line per chapter with its times, its byte range when known, and its URL. WithChaptersJson
 * splices the same facts into a JSON object that is already built, by cutting it open before its
 * last '}'. Both return the input unchanged, or nothing, when there are no chapters, and both
 * treat NoOffset as no byte offset.
 */
#include "cli/cut/ChapterReport.h"

#include "cli/common/JsonString.h"
#include "engine/TimeText.h"

namespace snipora {

namespace {

// Readers write 0xFFFFFFFF for an offset they do not give.
constexpr std::int64_t NoOffset = 0xFFFFFFFF;

std::string OffsetJson(std::int64_t offset) {
    // An offset the reader did not give becomes JSON null rather than 4294967295.
    return offset == NoOffset ? "null" : std::to_string(offset);
}

} // namespace

std::string ChaptersToText(const ChapterList& list) {
    if (list.chapters.empty())
        return {};
    std::string text = "Chapters: " + std::to_string(list.chapters.size());
    if (!list.title.empty())
        text += " (" + list.title + ")";
    text += "\n";
    // Chapters are numbered from 1 in the text, while the JSON array keeps them in the same order
    // without numbers.
    for (std::size_t i = 0; i < list.chapters.size(); ++i) {
        const Chapter& chapter = list.chapters[i];
        text += "  " + std::to_string(i + 1) + ". " + MsToTimeText(chapter.startMs) + " - " +
                MsToTimeText(chapter.endMs);
        // Only the start offset is tested; the end offset is printed whenever the start is known.
        if (chapter.startByte != NoOffset)
            text += ", bytes " + std::to_string(chapter.startByte) + " - " +
                    std::to_string(chapter.endByte);
        text += ": " + chapter.title;
        if (!chapter.url.empty())
            text += " <" + chapter.url + ">";
        text += "\n";
    }
    return text;
}

std::string WithChaptersJson(const std::string& infoObject, const ChapterList& list) {
    // The last '}' is taken to close the outer object, so the new members go at its end: {"a":1}
    // becomes {"a":1,"ChapterListTitle":...,"Chapters":[...]}. Text with no '}' is returned as it
    // is.
    const std::size_t close = infoObject.rfind('}');
    if (close == std::string::npos || list.chapters.empty())
        return infoObject;
    std::string json = infoObject.substr(0, close);
    json += ",\"ChapterListTitle\":" + (list.title.empty() ? "null" : JsonString(list.title)) +
            ",\"Chapters\":[";
    for (std::size_t i = 0; i < list.chapters.size(); ++i) {
        const Chapter& chapter = list.chapters[i];
        json += std::string(i == 0 ? "" : ",") + "{\"Title\":" + JsonString(chapter.title) +
                ",\"StartMs\":" + std::to_string(chapter.startMs) +
                ",\"EndMs\":" + std::to_string(chapter.endMs) +
                ",\"StartByte\":" + OffsetJson(chapter.startByte) +
                ",\"EndByte\":" + OffsetJson(chapter.endByte) +
                ",\"Url\":" + (chapter.url.empty() ? "null" : JsonString(chapter.url)) + "}";
    }
    return json + "]" + infoObject.substr(close);
}

} // namespace snipora
