#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace snipora {

// A whole number: one optional '+' or '-', then digits of the base (2 to 36, letters in either
// case) and nothing else; empty for any other text. A value beyond the 64-bit range reads as the
// nearest 64-bit value, so a caller can still tell a number too large for it from text that is
// no number.
std::optional<std::int64_t> ReadInteger(std::string_view text, int base = 10);

} // namespace snipora
