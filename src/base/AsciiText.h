#pragma once

#include <string_view>

namespace snipora {

// Equal when only the case of the letters A-Z differs; other bytes must match exactly.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// The text without the given blank characters at either end.
std::string_view Trim(std::string_view text, std::string_view blanks = " \t");

} // namespace snipora
