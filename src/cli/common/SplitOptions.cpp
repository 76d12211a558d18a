/*
 * Parses and checks the values of the split options. Split times come either inline, separated by
 * commas, or after '@' from a list file with one time per line, where '#' starts a comment and
 * blank lines are skipped; each SplitTime keeps where it came from, so a bad time is named by file
 * and line. The Check functions only validate, throwing UsageError, the Read functions return the
 * value, and RefuseBareShortPieces, unless forced, passes each piece's length to
 * RefuseShortBareLength.
 */
#include "cli/common/SplitOptions.h"

#include "base/AnsiCodePage.h"
#include "base/Descriptor.h"
#include "base/IntegerText.h"
#include "cli/common/TimeArg.h"
#include "cli/common/UsageError.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

namespace snipora {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::optional<std::int64_t> PositiveCount(std::string_view text) {
    const std::optional<std::int64_t> count =
        text.starts_with('+') ? std::nullopt : ReadInteger(text);
    return count && *count >= 1 ? count : std::nullopt;
}

// A list of times is a few kilobytes; anything far larger is some other file given by mistake.
constexpr std::size_t MaxListBytes = 1 << 20;

[[noreturn]] void Unreadable(const std::string& file, const std::string& why) {
    throw UsageError("cannot read the list of split times " + Quoted(file) + ": " + why);
}

// The list's whole text. Not blocking and a regular file only: a named pipe or a device such
// as /dev/zero would otherwise hang the run or fill the memory.
std::string ListText(const std::string& file) {
    // A failed open leaves errno for the message, as fstat is then not called.
    const Descriptor list(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (list.fd < 0 || ::fstat(list.fd, &st) != 0)
        Unreadable(file, std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        Unreadable(file, "it is not a regular file");
    std::string text;
    char buffer[65536];
    // Reads until end of file, retrying on EINTR; the size is checked after each chunk, so at most
    // one buffer past the limit is held before refusing.
    for (ssize_t got; (got = ::read(list.fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            Unreadable(file, std::strerror(errno));
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > MaxListBytes)
            Unreadable(file, "it is too large for a list of times");
    }
    return text;
}

template <typename Visit> void ForEachTime(std::string_view times, Visit visit) {
    // Each time's parse error gets its list file and line in front; an inline time's error passes
    // on unchanged.
    if (times.empty())
        throw UsageError("no time given");
    for (const SplitTime& time : SplitTimes(times)) {
        try {
            visit(std::string_view(time.text), ParseTimeArg(time.text));
        } catch (const UsageError& error) {
            if (time.where.empty())
                throw;
            throw UsageError(time.where + ": " + error.what());
        }
    }
}

} // namespace

std::vector<SplitTime> SplitTimes(std::string_view times) {
    std::vector<SplitTime> list;
    // Inline times split at each comma, so "10s,,1:00" keeps an empty middle entry, left for
    // ParseTimeArg to judge; inline entries carry no where.
    if (!times.starts_with('@')) {
        for (;;) {
            const std::size_t comma = times.find(',');
            list.push_back({std::string(times.substr(0, comma)), {}});
            if (comma == std::string_view::npos)
                return list;
            times.remove_prefix(comma + 1);
        }
    }
    // Everything after '@' is the list file's name.
    const std::string file(times.substr(1));
    std::istringstream in(ListText(file));
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A '#' anywhere starts a comment, and trimming takes off CR as well as spaces and tabs.
        // Line numbers count every line, skipped ones included.
        line = line.substr(0, line.find('#'));
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        const std::size_t last = line.find_last_not_of(" \t\r");
        list.push_back(
            {line.substr(first, last - first + 1), file + " line " + std::to_string(number)});
    }
    // A file holding only comments and blank lines is refused.
    if (list.empty())
        throw UsageError("the list of split times " + Quoted(file) + " holds no time");
    return list;
}

int ReadCodePage(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use the whole text and lie from 1 to 65535.
    if (error != std::errc() || end != text.data() + text.size() || value <= 0 || value > 65535)
        throw UsageError(Quoted(text) + " is not a code page number");
    // Known now, not when a sheet that needs it is read: by then the input has been opened.
    if (!AnsiCodePage::IsAnsiCodePage(value))
        throw UsageError(Quoted(text) + " is not a Windows ANSI code page (such as 1252 or 932)");
    return value;
}

void CheckTimeList(std::string_view times) {
    ForEachTime(times, [](std::string_view, std::int64_t) {});
}

void CheckPieceLength(std::string_view text) {
    // Zero and negative lengths are refused.
    if (ParseTimeArg(text) <= 0)
        throw UsageError("the piece length " + Quoted(text) + " is not above zero");
}

void CheckPartCount(std::string_view text) {
    if (!PositiveCount(text))
        throw UsageError("not a number of parts: " + Quoted(text) + " (give 1 or more)");
}

double ReadPausePosition(std::string_view text) {
    double value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The range 0 to 1 includes both ends; NaN fails the comparison and is refused.
    if (error != std::errc() || end != text.data() + text.size() || !(value >= 0 && value <= 1))
        throw UsageError(Quoted(text) + " is not a number from 0 to 1");
    return value;
}

std::int64_t ReadPieceCount(std::string_view text) {
    const std::optional<std::int64_t> count = PositiveCount(text);
    if (!count)
        throw UsageError(Quoted(text) + " is not a count of pieces (give 1 or more)");
    return *count;
}

void RefuseBareShortPieces(const SplitOptions& options) {
    if (options.Force)
        return;
    if (options.Every)
        RefuseShortBareLength("--split-every", *options.Every, ParseTimeArg(*options.Every));
    if (options.At) {
        // Each piece is the distance from the previous time, the first from 0: "30s,45s" checks
        // 30000 ms, then 15000 ms.
        std::int64_t previous = 0;
        ForEachTime(*options.At, [&](std::string_view text, std::int64_t ms) {
            RefuseShortBareLength("--split-at", text, ms - previous);
            previous = ms;
        });
    }
}

} // namespace snipora
