#include "base/ProfileFile.h"

#include "base/AsciiText.h"
#include "base/ReplacementFile.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>
#include <sys/stat.h>

namespace snipora::Profile {
namespace {

constexpr std::size_t MaxValueLength = 2047;
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

enum class LineKind { Section, Entry, Other };

// One line of the file. Offsets point into the file's text, so a writer can replace one part
// and keep every other byte.
struct Line {
    std::size_t begin = 0;      // first byte of the line
    std::size_t end = 0;        // end of the content, before the line break
    std::size_t next = 0;       // first byte of the following line
    std::size_t valueBegin = 0; // entries only: first byte after the '='
    LineKind kind = LineKind::Other;
    std::string_view name; // section name or key, trimmed
    std::string_view rawValue;
};

Line ClassifyLine(std::string_view text, std::size_t begin, std::size_t end, std::size_t next) {
    Line line;
    line.begin = begin;
    line.end = end;
    line.next = next;
    const std::string_view content = Trim(text.substr(begin, end - begin));
    if (content.empty() || content.front() == ';')
        return line;
    if (content.front() == '[') {
        const std::size_t close = content.find(']');
        line.kind = LineKind::Section;
        line.name = Trim(content.substr(1, close == std::string_view::npos ? close : close - 1));
        return line;
    }
    const std::size_t equals = text.find('=', begin);
    if (equals == std::string_view::npos || equals >= end)
        return line;
    line.kind = LineKind::Entry;
    line.name = Trim(text.substr(begin, equals - begin));
    line.valueBegin = equals + 1;
    line.rawValue = text.substr(line.valueBegin, end - line.valueBegin);
    return line;
}

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t begin = text.starts_with(Utf8Bom) ? Utf8Bom.size() : 0;
    while (begin < text.size()) {
        const std::size_t lineFeed = text.find('\n', begin);
        const std::size_t next = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
        std::size_t end = lineFeed == std::string_view::npos ? text.size() : lineFeed;
        if (end > begin && text[end - 1] == '\r')
            --end;
        lines.push_back(ClassifyLine(text, begin, end, next));
        begin = next;
    }
    return lines;
}

// Index range [first, last) of the lines after the first header of the section; only the
// first section of a name counts, as later ones are unreachable for the reader.
struct SectionSpan {
    std::size_t header;
    std::size_t first;
    std::size_t last;
};

std::optional<SectionSpan> FindSection(const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != LineKind::Section || !EqualIgnoringAsciiCase(lines[i].name, section))
            continue;
        std::size_t last = i + 1;
        while (last < lines.size() && lines[last].kind != LineKind::Section)
            ++last;
        return SectionSpan{i, i + 1, last};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindEntry(const std::vector<Line>& lines, const SectionSpan& span,
                                     std::string_view key) {
    for (std::size_t i = span.first; i < span.last; ++i)
        if (lines[i].kind == LineKind::Entry && EqualIgnoringAsciiCase(lines[i].name, key))
            return i;
    return std::nullopt;
}

std::string CleanValue(std::string_view raw) {
    std::string_view value = Trim(raw);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, MaxValueLength));
}

enum class LoadResult { Loaded, Missing, Failed };

LoadResult LoadFile(const std::string& path, std::string& text) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? LoadResult::Missing : LoadResult::Failed;
    // A FIFO would hang the reader; a folder or device is no settings file either.
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : ENODEV;
        return LoadResult::Failed;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return LoadResult::Failed;
    char buffer[8192];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? LoadResult::Failed : LoadResult::Loaded;
}

std::string_view LineBreakOf(std::string_view text) {
    const std::size_t lineFeed = text.find('\n');
    if (lineFeed != std::string_view::npos && lineFeed > 0 && text[lineFeed - 1] == '\r')
        return "\r\n";
    return "\n";
}

// The settings survive a crash or a full disk at any moment: the old file stays until the new
// one is complete and on the disk.
bool Replace(snipora::ReplacementFile& file, std::string_view contents,
             snipora::FileFailure& failure) {
    try {
        file.Output().Write(contents.data(), contents.size());
        file.Sync();
        return file.Commit(failure);
    } catch (const snipora::WriteError& error) {
        failure = {snipora::FileFailure::Kind::WriteError, error.code().value(), {}};
        return false;
    }
}

bool IsBlankLine(std::string_view text, const Line& line) {
    return Trim(text.substr(line.begin, line.end - line.begin)).empty();
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

std::string ReadString(const std::string& path, const std::string& section, const std::string& key,
                       const std::string& fallback) {
    std::string text;
    if (LoadFile(path, text) != LoadResult::Loaded)
        return fallback;
    const std::vector<Line> lines = SplitLines(text);
    const auto span = FindSection(lines, section);
    if (!span)
        return fallback;
    const auto entry = FindEntry(lines, *span, key);
    if (!entry)
        return fallback;
    return CleanValue(lines[*entry].rawValue);
}

std::vector<std::string> ReadSectionKeys(const std::string& path, const std::string& section) {
    std::vector<std::string> keys;
    std::string text;
    if (LoadFile(path, text) != LoadResult::Loaded)
        return keys;
    const std::vector<Line> lines = SplitLines(text);
    const auto span = FindSection(lines, section);
    if (!span)
        return keys;
    for (std::size_t i = span->first; i < span->last; ++i) {
        // A repeated key reads as its first value, so listing it twice would only repeat that.
        if (lines[i].kind == LineKind::Entry && FindEntry(lines, *span, lines[i].name) == i)
            keys.emplace_back(lines[i].name);
    }
    return keys;
}

bool WriteString(const std::string& path, const std::string& section, const std::string& key,
                 const std::string& value, snipora::FileFailure* why) {
    snipora::FileFailure ignored;
    snipora::FileFailure& failure = why != nullptr ? *why : ignored;
    failure = {};
    // A line break would split the entry and plant lines of its own in the file.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) {
        failure.kind = snipora::FileFailure::Kind::CannotCreate;
        failure.error = EINVAL;
        return false;
    }
    // First, so that a file that may not be replaced is reported as such.
    const auto file = snipora::ReplacementFile::Create(path, failure);
    if (!file)
        return false;
    std::string text;
    if (LoadFile(path, text) == LoadResult::Failed) {
        failure = {snipora::FileFailure::Kind::ReadError, errno, path};
        return false;
    }

    const std::vector<Line> lines = SplitLines(text);
    const std::string lineBreak(LineBreakOf(text));
    const std::string entry = key + "=" + value;
    std::string updated;

    const auto span = FindSection(lines, section);
    if (!span) {
        updated = text;
        if (!updated.empty() && !updated.ends_with('\n'))
            updated += lineBreak;
        if (!lines.empty() && !IsBlankLine(text, lines.back()))
            updated += lineBreak;
        updated += "[" + section + "]" + lineBreak + entry + lineBreak;
    } else if (const auto found = FindEntry(lines, *span, key)) {
        const Line& line = lines[*found];
        updated = text.substr(0, line.valueBegin) + value + text.substr(line.end);
    } else {
        // After the section's last non-blank line, so blank lines before the next section stay.
        std::size_t after = span->header;
        for (std::size_t i = span->first; i < span->last; ++i)
            if (!IsBlankLine(text, lines[i]))
                after = i;
        const Line& anchor = lines[after];
        const bool anchorEndsLine = anchor.next > anchor.end;
        updated = text.substr(0, anchor.next) + (anchorEndsLine ? "" : lineBreak) + entry +
                  lineBreak + text.substr(anchor.next);
    }
    return Replace(*file, updated, failure);
}

} // namespace snipora::Profile
