/*
 * Parses signed whole numbers in bases 2 to 36, saturating at the 64-bit limits instead of failing
 * on overflow.
 */
#include "base/IntegerText.h"

#include <limits>

namespace snipora {

namespace {
// 36 for anything that is no digit in any base.
unsigned DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned>(c - 'A' + 10);
    return 36;
}
} // namespace

std::optional<std::int64_t> ReadInteger(std::string_view text, int base) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    const auto radix = static_cast<std::uint64_t>(base);
    // The negative limit is one larger, as the int64 minimum's magnitude is 2^63.
    const std::uint64_t limit =
        std::uint64_t{std::numeric_limits<std::int64_t>::max()} + (negative ? 1 : 0);
    std::uint64_t magnitude = 0;
    for (const char c : text) {
        const std::uint64_t digit = DigitValue(c);
        if (digit >= radix)
            return std::nullopt;
        // Once magnitude * radix + digit would pass limit, magnitude sticks at limit; in base 10
        // any number of twenty or more digits ends there.
        magnitude = magnitude > (limit - digit) / radix ? limit : magnitude * radix + digit;
    }
    // 0 - magnitude wraps in unsigned arithmetic, so a magnitude of 2^63 converts to the int64
    // minimum.
    return static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
}

} // namespace snipora
