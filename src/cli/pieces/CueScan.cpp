#include "cli/pieces/CueScan.h"

#include "base/AsciiText.h"
#include "cli/common/TagDate.h"

#include <algorithm>
#include <cstdio>

namespace snipora {
namespace {

constexpr std::string_view Blanks = " \t";

bool Is(std::string_view word, std::string_view keyword) {
    return EqualIgnoringAsciiCase(word, keyword);
}

// A control character in a title would reach file names and the terminal, where ESC and BEL
// can retitle the window or rewrite what was printed: each becomes a space. C1 controls count
// too, as some terminals act on them.
std::string WithoutControls(std::string_view text) {
    return ReplaceControlCharacters(text, ' ');
}

// One line of the sheet, read word by word from the front.
class Line {
public:
    Line(std::string_view text, int number, const std::string& sheetName)
        : rest(text), number(number), sheetName(sheetName) {}

    int Number() const { return number; }
    bool AtEnd() {
        Skip();
        return rest.empty();
    }

    // The first word as written, quotes and all: a line the sheet has no use for is passed
    // over whatever follows its keyword.
    std::string_view Keyword() {
        Skip();
        const std::size_t end = std::min(rest.find_first_of(Blanks), rest.size());
        const std::string_view word = rest.substr(0, end);
        rest.remove_prefix(end);
        return word;
    }

    // The next word: up to a blank, or a quoted text without its quotes.
    std::string Word() {
        Skip();
        if (rest.starts_with('"'))
            return Quoted();
        return std::string(Keyword());
    }

    // The rest of the line as one text: a quoted text without its quotes, else every word to
    // the end of the line, as rippers write "TITLE one two" too.
    std::string Text() {
        Skip();
        if (rest.starts_with('"'))
            return Quoted();
        std::string text(Trim(rest, Blanks));
        rest = {};
        return text;
    }

    // FILE's name: a quoted text, else every word but the last, which is the file's type.
    std::string FileName() {
        Skip();
        if (rest.starts_with('"'))
            return Quoted();
        const std::string_view words = Trim(rest, Blanks);
        const std::size_t lastBlank = words.find_last_of(Blanks);
        rest = {};
        return std::string(
            lastBlank == std::string_view::npos ? words : Trim(words.substr(0, lastBlank), Blanks));
    }

private:
    void Skip() {
        const std::size_t start = rest.find_first_not_of(Blanks);
        rest.remove_prefix(start == std::string_view::npos ? rest.size() : start);
    }

    std::string Quoted() {
        const std::size_t close = rest.find('"', 1);
        if (close == std::string_view::npos)
            throw Fault("a quote is not closed");
        std::string text(rest.substr(1, close - 1));
        rest.remove_prefix(close + 1);
        return text;
    }

    CueSheetError Fault(const std::string& what) const {
        return CueSheetError(sheetName, number, what);
    }

    std::string_view rest;
    int number;
    const std::string& sheetName;
};

// A number of at most `digits` digits and no more than max.
std::optional<long> SmallNumber(std::string_view text, long max, std::size_t digits = 3) {
    if (text.empty() || text.size() > digits)
        return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value <= max ? std::optional(value) : std::nullopt;
}

// Reads the sheet's lines into a CueSheet; keeps what a fault found later needs.
class Scanner {
public:
    explicit Scanner(const std::string& sheetName) : sheetName(sheetName) {}

    void Read(Line& line) {
        const std::string_view key = line.Keyword();
        if (Is(key, "FILE"))
            File(line);
        else if (Is(key, "TRACK"))
            Track(line);
        else if (Is(key, "INDEX"))
            Index(line);
        else if (Is(key, "TITLE"))
            Texts().title = WithoutControls(line.Text());
        else if (Is(key, "PERFORMER"))
            Texts().performer = WithoutControls(line.Text());
        else if (Is(key, "SONGWRITER"))
            Texts().songwriter = WithoutControls(line.Text());
        else if (Is(key, "REM"))
            Remark(line);
    }

    CueSheet Finish() {
        FinishTrack();
        if (sheet.tracks.empty())
            throw CueSheetError(sheetName, 0, "it holds no TRACK");
        return std::move(sheet);
    }

private:
    CueSheetError Fault(int line, const std::string& what) const {
        return CueSheetError(sheetName, line, what);
    }

    CueTexts& Texts() { return track ? track->texts : sheet.disc; }

    void File(Line& line) {
        if (sheet.fileLine != 0)
            throw Fault(line.Number(), "a second FILE line (a cue sheet here describes one "
                                       "file; the first is on line " +
                                           std::to_string(sheet.fileLine) + ")");
        sheet.fileName = WithoutControls(line.FileName());
        if (sheet.fileName.empty())
            throw Fault(line.Number(), "FILE names no file");
        sheet.fileLine = line.Number();
    }

    void Track(Line& line) {
        FinishTrack();
        if (sheet.fileLine == 0)
            throw Fault(line.Number(), "TRACK before any FILE line");
        const auto number = SmallNumber(line.Word(), 99);
        if (!number || *number == 0)
            throw Fault(line.Number(), "a track number must be 1 to 99");
        const std::string type = line.Word();
        if (!Is(type, "AUDIO") || !line.AtEnd())
            throw Fault(line.Number(), "give a track as \"TRACK nn AUDIO\": only audio tracks "
                                       "hold sound to cut");
        if (track && *number <= track->number)
            throw Fault(line.Number(), "track " + std::to_string(*number) + " follows track " +
                                           std::to_string(track->number));
        track = &sheet.tracks.emplace_back();
        track->number = static_cast<int>(*number);
        trackLine = line.Number();
        hasStart = false;
    }

    void Index(Line& line) {
        if (!track)
            throw Fault(line.Number(), "INDEX outside a track");
        const auto number = SmallNumber(line.Word(), 99);
        if (!number)
            throw Fault(line.Number(), "an index number must be 0 to 99");
        const std::string time = line.Word();
        const auto frames = ParseCueTime(time);
        if (!frames)
            throw Fault(line.Number(), "not a cue time: \"" + WithoutControls(time) +
                                           "\" (give mm:ss:ff, ff 0 to 74 frames of 1/75 s)");
        if (*number == 0 && hasStart)
            throw Fault(line.Number(), "INDEX 00 after INDEX 01");
        if (*number == 0) {
            track->pregapFrames = *frames;
        } else if (*number == 1) {
            if (track->pregapFrames && *track->pregapFrames > *frames)
                throw Fault(line.Number(), "INDEX 01 before the track's INDEX 00");
            track->startFrames = *frames;
            track->line = line.Number();
            hasStart = true;
        }
    }

    void Remark(Line& line) {
        const std::string_view key = line.Keyword();
        if (Is(key, "GENRE")) {
            Texts().genre = WithoutControls(line.Text());
        } else if (Is(key, "DATE")) {
            const std::string written = WithoutControls(line.Text());
            const std::optional<std::string> date = Id3v2Timestamp(written);
            Texts().date = date.value_or("");
            if (!date && !written.empty())
                sheet.notes.push_back("line " + std::to_string(line.Number()) + ": REM DATE \"" +
                                      written + "\" is no date a tag can hold (give a year, " +
                                      DateForms + "); the pieces get none from it");
        }
    }

    void FinishTrack() const {
        if (track && !hasStart)
            throw Fault(trackLine, "track " + std::to_string(track->number) + " has no INDEX 01");
    }

    const std::string& sheetName;
    CueSheet sheet;
    CueTrack* track = nullptr;
    int trackLine = 0;
    bool hasStart = false;
};

// The next line and what follows it; a line ends in LF, CR LF or CR.
std::string_view NextLine(std::string_view& text) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::string_view line = text.substr(0, end);
    const std::size_t next = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
    text.remove_prefix(std::min(next, text.size()));
    return line;
}

// "mix.cue: line 7: ...", naming the file as every fault in a named file does.
UsageError SaidOfSheet(const std::string& sheetName, int line, const std::string& what) {
    const std::string where = line > 0 ? "line " + std::to_string(line) : "";
    if (sheetName.empty())
        return UsageError("cue sheet" + (where.empty() ? "" : " " + where) + ": " + what);
    return UsageError(sheetName, where.empty() ? what : where + ": " + what);
}

} // namespace

CueSheetError::CueSheetError(const std::string& sheetName, int line, const std::string& what)
    : UsageError(SaidOfSheet(sheetName, line, what)), sheetName(sheetName), line(line) {}

std::optional<long> ParseCueTime(std::string_view text) {
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto minutes = SmallNumber(text.substr(0, first), 99999, 5);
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

CueSheet ScanCueSheet(std::string_view utf8, const std::string& sheetName) {
    Scanner scanner(sheetName);
    for (int number = 1; !utf8.empty(); ++number) {
        Line line(NextLine(utf8), number, sheetName);
        scanner.Read(line);
    }
    return scanner.Finish();
}

std::int64_t CdFramesToSamples(std::int64_t frames, std::int32_t rate) {
    return (frames * rate * 2 + 75) / 150;
}

} // namespace snipora
