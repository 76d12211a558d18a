#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace snipora {

// An integer as settings and language files write it: decimal with an optional sign, or
// hexadecimal after "$" or "0x" (up to eight digits, read as the 32 bits they give). Empty for
// any other text, a decimal value outside 32 bits included.
std::optional<std::int32_t> ParseIntegerValue(std::string_view text);

} // namespace snipora
