#include "cli/common/JsonString.h"

#include <cstdio>

namespace snipora {

namespace {

// Length of the well-formed UTF-8 sequence at the start of text, 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    // Lead bytes 0xC0, 0xC1 and 0xF5 to 0xFF, and a continuation byte standing first, give 0.
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    unsigned char second = byte(1);
    // E0 followed by a byte below A0 would spell in three bytes what two bytes already cover; ED
    // followed by a byte above 9F would be a UTF-16 surrogate.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

} // namespace

std::string JsonString(std::string_view utf8) {
    std::string json = "\"";
    while (!utf8.empty()) {
        std::size_t length = Utf8SequenceLength(utf8);
        unsigned char c = static_cast<unsigned char>(utf8[0]);
        if (length == 0) {
            json += "\xEF\xBF\xBD";
            // Only the bad byte is skipped, so the bytes after it are judged afresh: "\xC3(" gives
            // U+FFFD, then "(".
            length = 1;
        } else if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            json += escape;
        } else {
            json.append(utf8.substr(0, length));
        }
        utf8.remove_prefix(length);
    }
    return json + "\"";
}

} // namespace snipora
