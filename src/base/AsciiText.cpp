/*
 * Byte-level text helpers that ignore the locale and treat only ASCII specially: comparison
 * ignoring case, trimming of chosen characters, and replacement of control characters.
 */
#include "base/AsciiText.h"

#include <algorithm>

namespace snipora {

namespace {
unsigned char LowerAscii(unsigned char c) {
    // Only A-Z change; bytes above 0x7F pass through unchanged whatever the locale.
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}
} // namespace

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // ranges::equal gives false when the lengths differ.
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string_view Trim(std::string_view text, std::string_view blanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // For "  ab ", first is 2 and the last non-blank is 3, so the result is substr(2, 2), "ab".
    // All-blank or empty text gives empty.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string ReplaceControlCharacters(std::string_view text, char replacement) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // 0xC2 followed by 0x80-0x9F is the UTF-8 form of a C1 control. A lone 0xC2 at the end is
        // copied unchanged.
        const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (byte < 0x20 || byte == 0x7F || c1) {
            shown += replacement;
            // Adding the bool steps past the second byte, so both bytes of a C1 control become a
            // single replacement.
            i += c1;
        } else {
            shown += text[i];
        }
    }
    return shown;
}

} // namespace snipora
