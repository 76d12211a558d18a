#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace snipora {

// A time on the command line, in milliseconds: a plain number is milliseconds ("62500", "-1"),
// as scripts have always written it; a number with a unit ("30s", "500ms", "1.5min", "1h") or a
// clock time "[[h:]m:]s[.fff]" ("0:01:02.5", "62.5") is what it says. Throws UsageError when
// the text is none of these, is finer than a millisecond, or lies more than about 31 years
// from zero.
std::int64_t ParseTimeArg(std::string_view text);

// A plain number: a time in milliseconds that its writer may have meant as seconds.
bool IsBareNumber(std::string_view text);

// Lengths below this from a plain number are taken for seconds written without their unit.
inline constexpr std::int64_t ShortestBareLengthMs = 1000;

// Refuses a length of under a second given as a plain number ("--split-every 10" for ten
// seconds), suggesting the unit. "--force" takes it as it stands.
void RefuseShortBareLength(std::string_view option, std::string_view text, std::int64_t ms);

} // namespace snipora
