/*
 * Formats milliseconds as the fixed-width text HHH:MM:SS.mmm and reads such text back by character
 * position, so each field sits in fixed columns: hours 1-3, minutes 5-6, seconds 8-9 and
 * milliseconds 11-13. NormalizeTimeText repairs typed text without parsing it, capping the tens
 * digits of minutes and seconds at 5 and turning blanks into zeros.
 */
#include "engine/TimeText.h"

#include "base/AsciiText.h"
#include "base/IntegerText.h"

namespace {

// Characters first..first+count-1, counting from 1; as much of them as the text has.
std::string_view Characters(std::string_view text, std::size_t first, std::size_t count) {
    // first counts from 1; a first of 0 wraps to the largest size_t, fails the test and yields
    // empty text.
    return first - 1 < text.size() ? text.substr(first - 1, count) : std::string_view();
}

std::int64_t NumberOrZero(std::string_view text) {
    return snipora::ReadInteger(snipora::Trim(text, " ")).value_or(0);
}

// A tens digit of minutes or seconds: kept below 6, otherwise 5.
std::string_view TensDigit(std::string_view digit) {
    // A digit that does not read as a number counts as 0 and is kept: "7" becomes "5", and " "
    // stays and later turns into "0".
    return NumberOrZero(digit) < 6 ? digit : "5";
}

} // namespace

std::string TwoDigits(std::int64_t value) {
    std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

std::string ThreeDigits(std::int64_t value) {
    std::string text = std::to_string(value);
    if (text.size() == 1)
        return "00" + text;
    return text.size() == 2 ? "0" + text : text;
}

// 3723456 ms gives 1 hour and a rest of 123456, then 2 minutes and a rest of 3456, so
// "001:02:03.456"; hours above 999 take more digits and shift the columns TimeTextToMs reads.
std::string MsToTimeText(std::int64_t ms) {
    const std::int64_t hours = ms / 3600000;
    std::int64_t rest = ms - hours * 3600000;
    const std::int64_t minutes = rest / 60000;
    rest -= minutes * 60000;
    return ThreeDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(rest / 1000) + "." +
           ThreeDigits(rest % 1000);
}

std::int64_t TimeTextToMs(std::string_view text) {
    const std::int64_t hours = NumberOrZero(Characters(text, 1, 3));
    const std::int64_t minutes = NumberOrZero(Characters(text, 5, 2));
    const std::int64_t seconds = NumberOrZero(Characters(text, 8, 2));
    const std::int64_t ms = NumberOrZero(Characters(text, 11, 3));
    // A missing or non-numeric field counts as 0, so "001:02" reads as 3720000.
    return (hours * 3600 + minutes * 60 + seconds) * 1000 + ms;
}

std::string NormalizeTimeText(std::string_view text) {
    std::string result(Characters(text, 1, 4));
    result += TensDigit(Characters(text, 5, 1));
    result += Characters(text, 6, 2);
    result += TensDigit(Characters(text, 8, 1));
    // Characters 9 to 13 are the seconds units digit, the dot and the milliseconds; the separators
    // in columns 4 and 7 are copied as written.
    result += Characters(text, 9, 5);
    // Every blank becomes '0', including one standing where a separator belongs.
    for (char& c : result)
        if (c == ' ')
            c = '0';
    return result;
}
