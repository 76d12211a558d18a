#include "cli/pieces/CueScan.h"

#include "base/AsciiText.h"

#include <cstdio>

namespace snipora {
namespace {

// The words of one line; a quoted word loses its quotes and keeps its spaces.
std::vector<std::string> Words(std::string_view line, int lineNumber) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos)
                throw CueSheetError(lineNumber, "a quote is not closed");
            words.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        const std::size_t end = line.find_first_of(" \t\r", i);
        words.emplace_back(line.substr(i, end == std::string_view::npos ? end : end - i));
        i = end == std::string_view::npos ? line.size() : end;
    }
    return words;
}

std::optional<int> SmallNumber(std::string_view text, int max) {
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value <= max ? std::optional(value) : std::nullopt;
}

bool Is(const std::string& word, std::string_view keyword) {
    return EqualIgnoringAsciiCase(word, keyword);
}

void FinishTrack(const CueScan::Track* track, bool hasStart) {
    if (track && !hasStart)
        throw CueSheetError(track->line,
                            "track " + std::to_string(track->number) + " has no INDEX 01");
}

// The rest of a REM line after its key, as written.
std::string RemValue(const std::vector<std::string>& words) {
    std::string value;
    for (std::size_t i = 2; i < words.size(); ++i)
        value += (i > 2 ? " " : "") + words[i];
    return value;
}

} // namespace

CueSheetError::CueSheetError(int line, const std::string& what)
    : std::runtime_error(line > 0 ? "cue sheet line " + std::to_string(line) + ": " + what
                                  : "cue sheet: " + what),
      line(line) {}

std::optional<long> ParseCueTime(std::string_view text) {
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto minutes = SmallNumber(text.substr(0, first), 999);
    const auto seconds = SmallNumber(text.substr(first + 1, second - first - 1), 59);
    const auto frames = SmallNumber(text.substr(second + 1), 74);
    if (!minutes || !seconds || !frames)
        return std::nullopt;
    return (*minutes * 60L + *seconds) * 75 + *frames;
}

std::string CueTimeText(long frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", frames / 75 / 60, frames / 75 % 60,
                  frames % 75);
    return text;
}

CueScan ScanCueSheet(std::string_view utf8) {
    CueScan scan;
    CueScan::Track* track = nullptr;
    bool hasStart = false;
    int lineNumber = 0;
    while (!utf8.empty()) {
        ++lineNumber;
        const std::size_t newline = utf8.find('\n');
        const std::string_view line = utf8.substr(0, newline);
        utf8.remove_prefix(newline == std::string_view::npos ? utf8.size() : newline + 1);
        const std::vector<std::string> words = Words(line, lineNumber);
        if (words.empty())
            continue;
        const std::string& key = words[0];
        if (Is(key, "FILE")) {
            if (scan.fileLine != 0)
                throw CueSheetError(lineNumber, "a second FILE line (a cue sheet here describes "
                                                "one file; the first is on line " +
                                                    std::to_string(scan.fileLine) + ")");
            if (words.size() < 2)
                throw CueSheetError(lineNumber, "FILE names no file");
            scan.fileName = words[1];
            scan.fileLine = lineNumber;
        } else if (Is(key, "TRACK")) {
            FinishTrack(track, hasStart);
            if (scan.fileLine == 0)
                throw CueSheetError(lineNumber, "TRACK before any FILE line");
            const auto number = words.size() >= 2 ? SmallNumber(words[1], 99) : std::nullopt;
            if (!number || *number == 0)
                throw CueSheetError(lineNumber, "a track number must be 1 to 99");
            // libcue gives up on any other TRACK line without saying where.
            if (words.size() != 3 || !Is(words[2], "AUDIO"))
                throw CueSheetError(lineNumber, "give a track as \"TRACK nn AUDIO\": only audio "
                                                "tracks hold sound to cut");
            if (!scan.tracks.empty() && *number <= scan.tracks.back().number)
                throw CueSheetError(lineNumber, "track " + std::to_string(*number) +
                                                    " follows track " +
                                                    std::to_string(scan.tracks.back().number));
            track = &scan.tracks.emplace_back();
            track->number = *number;
            track->line = lineNumber;
            hasStart = false;
        } else if (Is(key, "INDEX")) {
            if (!track)
                throw CueSheetError(lineNumber, "INDEX outside a track");
            const auto number = words.size() >= 2 ? SmallNumber(words[1], 99) : std::nullopt;
            if (!number)
                throw CueSheetError(lineNumber, "an index number must be 0 to 99");
            const auto frames = words.size() >= 3 ? ParseCueTime(words[2]) : std::nullopt;
            if (!frames)
                throw CueSheetError(lineNumber,
                                    "not a cue time: \"" + (words.size() >= 3 ? words[2] : "") +
                                        "\" (give mm:ss:ff, ff 0 to 74 frames of 1/75 s)");
            const CueScan::Index index{*frames, lineNumber};
            if (*number == 0 && hasStart)
                throw CueSheetError(lineNumber, "INDEX 00 after INDEX 01");
            if (*number == 0)
                track->pregap = index;
            else if (*number == 1) {
                if (track->pregap && track->pregap->frames > index.frames)
                    throw CueSheetError(lineNumber, "INDEX 01 before the track's INDEX 00");
                track->start = index;
                hasStart = true;
            }
        } else if (Is(key, "REM") && words.size() >= 3 && Is(words[1], "GENRE")) {
            (track ? track->genre : scan.genre) = RemValue(words);
        }
    }
    FinishTrack(track, hasStart);
    if (scan.tracks.empty())
        throw CueSheetError(0, "it holds no TRACK");
    return scan;
}

std::int64_t CdFramesToSamples(std::int64_t frames, std::int32_t rate) {
    return (frames * rate * 2 + 75) / 150;
}

} // namespace snipora
