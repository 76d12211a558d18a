/*
 * Tests snipora's text helpers. ReadInteger parses one optional sign and digits in a given base
 * into an optional 64-bit value. Trim and EqualIgnoringAsciiCase touch only ASCII. The integer
 * cases show that anything besides a sign and digits gives no value, including spaces, a decimal
 * point or a 0x prefix. A magnitude beyond 64 bits clamps to the nearest limit instead of failing.
 */
#include "base/AsciiText.h"
#include "base/IntegerText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

using namespace snipora;

namespace {

// These are the limits that out-of-range input is expected to clamp to.
constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();

// "9223372036854775808" is one past Max and "-9223372036854775809" is one below Min, so both land
// exactly on the limit.
TEST(ReadInteger, ReadsOneSignAndDigitsAndClampsBeyondSixtyFourBits) {
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"0", 0},
        {"007", 7},
        {"+9", 9},
        {"-3", -3},
        {"-0", 0},
        {"9223372036854775807", Max},
        {"9223372036854775808", Max},
        {"99999999999999999999999", Max},
        {"-9223372036854775808", Min},
        {"-9223372036854775809", Min},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"--5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"7a", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(ReadInteger, ReadsTheDigitsOfOtherBasesInEitherCase) {
    EXPECT_EQ(ReadInteger("1f", 16), 31);
    EXPECT_EQ(ReadInteger("-FF", 16), -255);
    // Seventeen hex digits are 0x7fffffffffffffff times 16, far above Max, so the result clamps.
    EXPECT_EQ(ReadInteger("7fffffffffffffff0", 16), Max);
    EXPECT_EQ(ReadInteger("g", 16), std::nullopt);
    // In base 10, 'a' is not a digit, so the whole text fails.
    EXPECT_EQ(ReadInteger("a", 10), std::nullopt);
    // The digit 2 is out of range in base 2.
    EXPECT_EQ(ReadInteger("102", 2), std::nullopt);
}

TEST(AsciiText, TrimTakesOnlyTheGivenBlanksFromBothEnds) {
    EXPECT_EQ(Trim(" \t a b \t "), "a b");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(Trim(""), "");
    // The second argument is the set of blanks; "\r" is not in " \t", so nothing is removed.
    EXPECT_EQ(Trim("\r x\r", " \t"), "\r x\r");
    EXPECT_EQ(Trim("\r x\r", " \r"), "x");
}

TEST(AsciiText, EqualIgnoringAsciiCaseFoldsOnlyTheLettersAToZ) {
    EXPECT_TRUE(EqualIgnoringAsciiCase("Hip-Hop", "hIP-hOP"));
    EXPECT_TRUE(EqualIgnoringAsciiCase("", ""));
    EXPECT_FALSE(EqualIgnoringAsciiCase("Rock", "Rocks"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("@[", "`{"));     // one bit apart, but not letters
    EXPECT_FALSE(EqualIgnoringAsciiCase("\xC9", "\xE9")); // É and é in code page 1252
}

} // namespace
