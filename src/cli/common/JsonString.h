#pragma once

#include <string>
#include <string_view>

namespace snipora {

// A JSON string literal, quotes included. Bytes that are not UTF-8 become U+FFFD, so the
// result is valid JSON whatever a file name or tag holds.
std::string JsonString(std::string_view utf8);

} // namespace snipora
