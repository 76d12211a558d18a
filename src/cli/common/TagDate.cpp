/*
 * Turns a written date into an ID3v2.4 timestamp. The text is trimmed, and its length and
 * separator positions then choose the form. A bare year, or a year and month, passes through
 * unchanged once its digits check out and the month is in 1..12. A ten-character date with dashes,
 * dots or slashes is cut into year, month and day, and each part is read by Digits. Timestamp then
 * rebuilds it as YYYY-MM-DD, but only when IsRealDay accepts that day.
 */
#include "cli/common/TagDate.h"

#include "base/AsciiText.h"

#include <cstdio>

namespace snipora {
namespace {

// Exactly `count` digits.
std::optional<int> Digits(std::string_view text, std::size_t count) {
    // The length test comes first, so "203" or "20030" is never taken for a four-digit year.
    if (text.size() != count)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsRealDay(int year, int month, int day) {
    // February is allowed 29 days here, and the return line narrows it to 28 outside leap years.
    static constexpr int Days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > Days[month - 1])
        return false;
    // Gregorian rule: 1900 is divisible by 100 but not by 400, so it is not a leap year; 2000 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month != 2 || day <= 28 || leap;
}

std::optional<std::string> Timestamp(std::optional<int> year, std::optional<int> month,
                                     std::optional<int> day) {
    // A part that Digits refused arrives as nullopt, so a date such as "2003-0x-01" fails here
    // too.
    if (!year || !month || !day || !IsRealDay(*year, *month, *day))
        return std::nullopt;
    // Each value comes from at most four digits, so the text never comes near the buffer's size.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", *year, *month, *day);
    return text;
}

} // namespace

std::optional<std::string> Id3v2Timestamp(std::string_view written) {
    const std::string_view text = Trim(written);
    // The test is whether Digits gave a value, not whether the value is non-zero, so "0000" passes
    // too.
    if (Digits(text, 4))
        return std::string(text);
    if (text.size() == 7 && text[4] == '-') {
        const auto month = Digits(text.substr(5), 2);
        if (Digits(text.substr(0, 4), 4) && month && *month >= 1 && *month <= 12)
            return std::string(text);
        return std::nullopt;
    }
    if (text.size() != 10)
        return std::nullopt;
    if (text[4] == '-' && text[7] == '-')
        return Timestamp(Digits(text.substr(0, 4), 4), Digits(text.substr(5, 2), 2),
                         Digits(text.substr(8, 2), 2));
    // Day first: for "01.02.2003" the year comes from characters 6..9, the month from 3..4 and the
    // day from 0..1, giving "2003-02-01". Mixed separators such as "01.02/2003" match neither
    // test.
    if ((text[2] == '.' && text[5] == '.') || (text[2] == '/' && text[5] == '/'))
        return Timestamp(Digits(text.substr(6, 4), 4), Digits(text.substr(3, 2), 2),
                         Digits(text.substr(0, 2), 2));
    return std::nullopt;
}

} // namespace snipora
