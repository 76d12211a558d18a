#include "cli/common/SplitOptions.h"

#include "base/IntegerText.h"
#include "cli/common/TimeArg.h"
#include "cli/common/UsageError.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>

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

template <typename Visit> void ForEachTime(std::string_view times, Visit visit) {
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
    if (!times.starts_with('@')) {
        for (;;) {
            const std::size_t comma = times.find(',');
            list.push_back({std::string(times.substr(0, comma)), {}});
            if (comma == std::string_view::npos)
                return list;
            times.remove_prefix(comma + 1);
        }
    }
    const std::string file(times.substr(1));
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw UsageError("cannot read the list of split times " + Quoted(file) + ": " +
                         std::strerror(errno));
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = line.substr(0, line.find('#'));
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        const std::size_t last = line.find_last_not_of(" \t\r");
        list.push_back(
            {line.substr(first, last - first + 1), file + " line " + std::to_string(number)});
    }
    if (in.bad())
        throw UsageError("cannot read the list of split times " + Quoted(file) + ": " +
                         std::strerror(errno));
    if (list.empty())
        throw UsageError("the list of split times " + Quoted(file) + " holds no time");
    return list;
}

int ReadCodePage(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0 || value > 65535)
        throw UsageError(Quoted(text) + " is not a code page number");
    return value;
}

void CheckTimeList(std::string_view times) {
    ForEachTime(times, [](std::string_view, std::int64_t) {});
}

void CheckPieceLength(std::string_view text) {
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
        std::int64_t previous = 0;
        ForEachTime(*options.At, [&](std::string_view text, std::int64_t ms) {
            RefuseShortBareLength("--split-at", text, ms - previous);
            previous = ms;
        });
    }
}

} // namespace snipora
