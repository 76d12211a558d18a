#include "cli/common/TimeArg.h"

#include "base/IntegerText.h"
#include "cli/common/UsageError.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace snipora {

namespace {

// About 31 years: far beyond any recording, yet small enough that no sum of times overflows.
constexpr std::int64_t MaxMs = 1'000'000'000'000;
// Beyond MaxMs, yet small enough that hours * 3600000 cannot overflow.
constexpr std::int64_t Saturated = 10 * MaxMs;

[[noreturn]] void NotATime(std::string_view text) {
    throw UsageError("not a time: \"" + std::string(text) +
                     "\" (give whole milliseconds or [[h:]m:]s[.fff])");
}

std::int64_t InRange(std::int64_t ms, std::string_view text) {
    if (ms > MaxMs || ms < -MaxMs)
        throw UsageError("time out of range: \"" + std::string(text) + "\" (at most " +
                         std::to_string(MaxMs) + " ms)");
    return ms;
}

// Digits only, without a sign.
std::optional<std::int64_t> ReadDigits(std::string_view digits) {
    if (digits.empty() || digits.front() < '0' || digits.front() > '9')
        return std::nullopt;
    const std::optional<std::int64_t> value = ReadInteger(digits);
    return value ? std::optional(std::min(*value, Saturated)) : std::nullopt;
}

std::vector<std::string_view> SplitAtColons(std::string_view text) {
    std::vector<std::string_view> fields;
    for (std::size_t colon; (colon = text.find(':')) != std::string_view::npos;) {
        fields.push_back(text.substr(0, colon));
        text.remove_prefix(colon + 1);
    }
    fields.push_back(text);
    return fields;
}

std::int64_t ParseClockTime(std::string_view text) {
    std::string_view clock = text;
    std::int64_t fractionMs = 0;
    if (std::size_t dot = clock.find('.'); dot != std::string_view::npos) {
        std::string_view fraction = clock.substr(dot + 1);
        std::optional<std::int64_t> value = ReadDigits(fraction);
        if (!value || fraction.size() > 3)
            NotATime(text);
        fractionMs = *value;
        for (std::size_t digits = fraction.size(); digits < 3; ++digits)
            fractionMs *= 10;
        clock = clock.substr(0, dot);
    }
    std::vector<std::string_view> fields = SplitAtColons(clock);
    if (fields.size() > 3)
        NotATime(text);
    std::int64_t seconds = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::optional<std::int64_t> value = ReadDigits(fields[i]);
        // Only the leading field may exceed its unit: "90:00" is ninety minutes.
        if (!value || (i > 0 && (fields[i].size() > 2 || *value >= 60)))
            NotATime(text);
        seconds = std::min(seconds * 60 + *value, Saturated);
    }
    return seconds * 1000 + fractionMs;
}

} // namespace

std::int64_t ParseTimeArg(std::string_view text) {
    if (text.find_first_of(":.") != std::string_view::npos)
        return InRange(ParseClockTime(text), text);
    const std::optional<std::int64_t> ms = text.starts_with('+') ? std::nullopt : ReadInteger(text);
    if (!ms)
        NotATime(text);
    return InRange(*ms, text);
}

} // namespace snipora
