#pragma once

#include <string>
#include <string_view>

namespace snipora {

// Equal when only the case of the letters A-Z differs; other bytes must match exactly.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// The text without the given blank characters at either end.
std::string_view Trim(std::string_view text, std::string_view blanks = " \t");

// The text with each control character (C0, DEL, or a C1 control written in UTF-8) replaced by
// the given one: such bytes could move a terminal's cursor, retitle its window or hide what was
// printed, wherever a file name or tag text takes them.
std::string ReplaceControlCharacters(std::string_view text, char replacement);

} // namespace snipora
