/*
 * Parses an integer written with an optional sign and an optional "$" or "0x" hex prefix into 32
 * bits. ReadInteger reads the unsigned digits, and the sign is applied after that.
 */
#include "i18n/IntegerValue.h"

#include "base/IntegerText.h"

#include <limits>

namespace snipora {

std::optional<std::int32_t> ParseIntegerValue(std::string_view text) {
    const bool negative = text.starts_with('-');
    std::string_view digits = negative || text.starts_with('+') ? text.substr(1) : text;
    int base = 10;
    if (digits.starts_with('$')) {
        digits.remove_prefix(1);
        base = 16;
    } else if (digits.starts_with("0x") || digits.starts_with("0X")) {
        digits.remove_prefix(2);
        base = 16;
    }
    // Unsigned digits only: a second sign makes the whole text no number.
    if (digits.starts_with('+') || digits.starts_with('-'))
        return std::nullopt;
    const std::optional<std::int64_t> magnitude = ReadInteger(digits, base);
    if (!magnitude)
        return std::nullopt;
    // Hex keeps all 32 bits: "$FFFFFFFF" gives -1, and "-$1" gives 0xFFFFFFFF, which is also -1; a
    // magnitude above 0xFFFFFFFF is refused.
    if (base == 16) {
        if (*magnitude > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
        const auto bits = static_cast<std::uint32_t>(*magnitude);
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    // The range check comes after the sign, so "-2147483648" is accepted and "2147483648" is not.
    const std::int64_t value = negative ? -*magnitude : *magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace snipora
