/*
 * Parses command-line times into milliseconds. ParseTimeArg first tries each unit suffix and
 * scales the number before it exactly with Scaled. It then reads a text with a colon or a dot as a
 * clock time through ParseClockTime, and last takes a plain integer. ReadDigits caps overlong
 * digit runs at Saturated rather than failing. Such a time therefore lands beyond MaxMs, and
 * InRange reports it as out of range instead of unreadable. RefuseShortBareLength uses
 * IsBareNumber to stop sub-second lengths written without a unit.
 */
#include "cli/common/TimeArg.h"

#include "base/IntegerText.h"
#include "cli/common/UsageError.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace snipora {

namespace {

// About 31 years: far beyond any recording, yet small enough that no sum of times overflows.
constexpr std::int64_t MaxMs = 1'000'000'000'000;
// Beyond MaxMs, yet small enough that hours * 3600000 cannot overflow.
constexpr std::int64_t Saturated = 10 * MaxMs;

struct Unit {
    std::string_view suffix;
    std::int64_t ms;
};
// Longest suffix first, so "ms" is not read as "s" and "min" not as a number.
constexpr std::array<Unit, 4> Units{{{"min", 60'000}, {"ms", 1}, {"h", 3'600'000}, {"s", 1000}}};

[[noreturn]] void NotATime(std::string_view text) {
    throw UsageError("not a time: \"" + std::string(text) +
                     "\" (give milliseconds, a unit as in 30s, 500ms, 1.5min, 1h, or "
                     "[[h:]m:]s[.fff])");
}

std::int64_t InRange(std::int64_t ms, std::string_view text) {
    // The range is symmetric, so negative times are allowed down to -MaxMs.
    if (ms > MaxMs || ms < -MaxMs)
        throw UsageError("time out of range: \"" + std::string(text) + "\" (at most " +
                         std::to_string(MaxMs) + " ms)");
    return ms;
}

// Digits only, without a sign.
std::optional<std::int64_t> ReadDigits(std::string_view digits) {
    // The digit check comes before ReadInteger, so a sign or a space never reaches it. A digit run
    // that ReadInteger gives nothing for is taken as Saturated.
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::optional<std::int64_t> value = ReadInteger(digits);
    return std::optional(value ? std::min(*value, Saturated) : Saturated);
}

std::vector<std::string_view> SplitAtColons(std::string_view text) {
    std::vector<std::string_view> fields;
    // Empty fields are kept: "1::2" gives "1", "" and "2", and the empty one then fails ReadDigits
    // in ParseClockTime.
    for (std::size_t colon; (colon = text.find(':')) != std::string_view::npos;) {
        fields.push_back(text.substr(0, colon));
        text.remove_prefix(colon + 1);
    }
    fields.push_back(text);
    return fields;
}

// "digits[.digits]" times unitMs, exactly; nothing when it is no such number or falls between
// two milliseconds.
std::optional<std::int64_t> Scaled(std::string_view number, std::int64_t unitMs) {
    std::string_view whole = number;
    std::string_view fraction;
    // Only the first dot splits, so in "1.2.3" the fraction is "2.3", which ReadDigits refuses.
    if (const std::size_t dot = number.find('.'); dot != std::string_view::npos) {
        whole = number.substr(0, dot);
        fraction = number.substr(dot + 1);
        // At most nine fraction digits keeps scale at 10^9 or less. The fraction times the largest
        // unit then stays within int64: 999999999 * 3600000 is about 3.6e15.
        if (fraction.empty() || fraction.size() > 9)
            return std::nullopt;
    }
    const std::optional<std::int64_t> wholeValue = ReadDigits(whole);
    const std::optional<std::int64_t> fractionValue =
        fraction.empty() ? std::optional<std::int64_t>(0) : ReadDigits(fraction);
    if (!wholeValue || !fractionValue)
        return std::nullopt;
    std::int64_t scale = 1;
    for (std::size_t digit = 0; digit < fraction.size(); ++digit)
        scale *= 10;
    // Example: "1.5min" has whole 1, fraction 5 and scale 10; 5*60000 % 10 is 0, so the result is
    // 60000 + 30000 = 90000. "1.0005s" gives 5*1000 % 10000 = 5000, which is not 0, so it is
    // refused as finer than a millisecond.
    if (*fractionValue * unitMs % scale != 0)
        return std::nullopt;
    // Capping the whole part at Saturated / unitMs keeps the product at or below Saturated. That
    // is still beyond MaxMs, so InRange reports it.
    return std::min(*wholeValue, Saturated / unitMs) * unitMs + *fractionValue * unitMs / scale;
}

std::int64_t ParseClockTime(std::string_view text) {
    std::string_view clock = text;
    std::int64_t fractionMs = 0;
    // Fraction digits after the dot are milliseconds, padded on the right: ".5" gives 500 and
    // ".05" gives 50. Four or more digits are refused.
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
    // Example: "1:02:03.5" gives 1*3600 + 2*60 + 3 = 3723 s, plus 500, so 3723500 ms. "62.5" has a
    // single field and gives 62500.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::optional<std::int64_t> value = ReadDigits(fields[i]);
        // Only the leading field may exceed its unit: "90:00" is ninety minutes.
        if (!value || (i > 0 && (fields[i].size() > 2 || *value >= 60)))
            NotATime(text);
        // The cap keeps seconds * 1000 at no more than 10^16, well inside int64.
        seconds = std::min(seconds * 60 + *value, Saturated);
    }
    return seconds * 1000 + fractionMs;
}

} // namespace

bool IsBareNumber(std::string_view text) {
    // Only one leading minus is allowed: "-" alone and "--5" are not bare numbers.
    if (text.starts_with('-'))
        text.remove_prefix(1);
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

std::int64_t ParseTimeArg(std::string_view text) {
    for (const Unit& unit : Units) {
        // A text that ends in a suffix never falls through to the other forms: "xs" is refused
        // here rather than tried as a clock time.
        if (!text.ends_with(unit.suffix))
            continue;
        std::string_view number = text.substr(0, text.size() - unit.suffix.size());
        // The sign is taken off before Scaled, which accepts digits only, and put back afterwards:
        // "-1.5s" gives -1500.
        const bool negative = number.starts_with('-');
        if (negative)
            number.remove_prefix(1);
        const std::optional<std::int64_t> ms = Scaled(number, unit.ms);
        if (!ms)
            NotATime(text);
        return InRange(negative ? -*ms : *ms, text);
    }
    // A dot or colon without a unit makes a clock time, so "62.5" is seconds, not milliseconds.
    if (text.find_first_of(":.") != std::string_view::npos)
        return InRange(ParseClockTime(text), text);
    // Only a plain, optionally negative integer such as "62500" gets here as milliseconds.
    // Anything else left, such as "12x", is refused.
    const std::optional<std::int64_t> ms = IsBareNumber(text) ? ReadInteger(text) : std::nullopt;
    if (!ms)
        NotATime(text);
    return InRange(*ms, text);
}

void RefuseShortBareLength(std::string_view option, std::string_view text, std::int64_t ms) {
    // Only plain numbers from 1 to 999 are refused. "0", negative numbers and "10s" all pass, the
    // last because a unit is not a bare number.
    if (!IsBareNumber(text) || ms <= 0 || ms >= ShortestBareLengthMs)
        return;
    throw UsageError(std::string(option) + ": " + std::string(text) +
                     " without a unit is milliseconds, and pieces this short are seldom meant; "
                     "write " +
                     std::string(text) + "s for seconds (or --force to keep " + std::string(text) +
                     " ms)");
}

} // namespace snipora
