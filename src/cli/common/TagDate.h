#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace snipora {

// The written forms of a date that Id3v2Timestamp reads besides a year, for messages.
inline constexpr const char* DateForms = "YYYY-MM-DD, DD.MM.YYYY or DD/MM/YYYY";

// A date as written in a cue sheet or on the command line, as an ID3v2.4 timestamp: "2003",
// "2003-02" and "2003-02-01" as they are, "01.02.2003" and "01/02/2003" (day first) as
// "2003-02-01". Nothing for any other text or a day that no calendar has: a tag must not carry
// a date that readers misread.
std::optional<std::string> Id3v2Timestamp(std::string_view written);

} // namespace snipora
