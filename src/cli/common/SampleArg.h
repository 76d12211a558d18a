#pragma once

#include <cstdint>
#include <string_view>

namespace snipora {

// A sample number on the command line: digits followed by "smp" ("441000smp"), a unit that no
// one reads as seconds.
inline constexpr std::string_view SampleUnit = "smp";
bool IsSampleArg(std::string_view text);
// Throws UsageError when the digits are missing or the number is past 2^62.
std::int64_t ParseSampleArg(std::string_view text);

} // namespace snipora
