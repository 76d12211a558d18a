/*
 * Checks ParseIntegerValue against a table of texts: signed decimal, hexadecimal after "$" or "0x"
 * in either letter case, and texts it must refuse by giving no value.
 */
#include "i18n/IntegerValue.h"

#include <gtest/gtest.h>

namespace {

TEST(IntegerValue, DecimalAndHexadecimalFormsIn32Bits) {
    // Hexadecimal fills 32 bits and wraps, so "$FFFFFFFF" is -1 and "$100000000" is refused, while
    // decimal must fit int32, so 2147483648 is refused; a blank, a second sign, a sign after "$",
    // a point or trailing letters refuse the whole text.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"12", 12},
        {"-3", -3},
        {"+4", 4},
        {"0", 0},
        {"$1F", 31},
        {"$1f", 31},
        {"-$10", -16},
        {"0x10", 16},
        {"0X1a", 26},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"1 2", std::nullopt},
        {" 1", std::nullopt},
        {"1.5", std::nullopt},
        {"--1", std::nullopt},
        {"$-1", std::nullopt},
        {"12abc", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(snipora::ParseIntegerValue(text), expected) << '"' << text << '"';
}

} // namespace
