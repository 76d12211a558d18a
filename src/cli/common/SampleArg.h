#pragma once

#include <cstdint>
#include <string_view>

namespace snipora {

// A sample number on the command line: digits followed by "s" ("441000s").
bool IsSampleArg(std::string_view text);
// Throws UsageError when the digits are missing or the number is past 2^62.
std::int64_t ParseSampleArg(std::string_view text);

} // namespace snipora
