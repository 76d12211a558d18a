/*
 * Rewrites the TXXX frames of an ID3v2.3 or v2.4 tag. SetUserTexts walks the frames by their
 * headers and copies each one except a TXXX frame whose description matches a new or removed name.
 * It appends one frame per given text and wraps the result in a fresh header with a synchsafe size
 * and no padding. Description decodes just enough of a TXXX frame to compare its name, and Named
 * matches that name against both lists without regard to case. Frame sizes are synchsafe in v2.4
 * and plain big-endian in v2.3; PutSize writes them back in the same form.
 */
#include "engine/UserTextFrames.h"

#include <algorithm>
#include <strings.h>

namespace snipora {

namespace {

constexpr std::size_t HeaderSize = 10;

// Four 7-bit groups, high group first: bytes 00 00 02 01 give 2*128+1 = 257.
std::uint32_t SynchsafeValue(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] & 0x7F) << 21 |
           static_cast<std::uint32_t>(p[1] & 0x7F) << 14 |
           static_cast<std::uint32_t>(p[2] & 0x7F) << 7 | (p[3] & 0x7F);
}

std::uint32_t PlainValue(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Four big-endian bytes; in synchsafe form each carries 7 bits, so 257 becomes 00 00 02 01, and
// bits above the 28th are dropped.
void PutSize(std::vector<std::uint8_t>& out, std::uint32_t value, bool synchsafe) {
    for (int shift = 3; shift >= 0; --shift)
        out.push_back(static_cast<std::uint8_t>(synchsafe ? (value >> (7 * shift)) & 0x7F
                                                          : (value >> (8 * shift)) & 0xFF));
}

// A TXXX description as ASCII: UTF-16 text loses its byte order mark and its zero bytes.
std::string Description(std::span<const std::uint8_t> content) {
    if (content.empty())
        return {};
    const std::uint8_t encoding = content[0];
    std::string text;
    // Encodings 1 and 2 are UTF-16, and only encoding 1 has a two-byte byte order mark to skip.
    // Each byte pair yields its non-zero byte, so an ASCII description reads the same in either
    // byte order; a pair of zero bytes ends the text.
    if (encoding == 1 || encoding == 2) {
        std::size_t i = 1 + (encoding == 1 ? 2 : 0);
        for (; i + 1 < content.size() && (content[i] != 0 || content[i + 1] != 0); i += 2)
            text += static_cast<char>(content[i] != 0 ? content[i] : content[i + 1]);
        return text;
    }
    // Other encodings end at the first zero byte.
    for (std::size_t i = 1; i < content.size() && content[i] != 0; ++i)
        text += static_cast<char>(content[i]);
    return text;
}

bool Named(const std::string& description, const std::vector<UserText>& texts,
           const std::vector<std::string>& remove) {
    const auto same = [&](const std::string& name) {
        return strcasecmp(name.c_str(), description.c_str()) == 0;
    };
    return std::any_of(texts.begin(), texts.end(),
                       [&](const UserText& text) { return same(text.description); }) ||
           std::any_of(remove.begin(), remove.end(), same);
}

} // namespace

std::optional<std::vector<std::uint8_t>> SetUserTexts(std::span<const std::uint8_t> tag,
                                                      const std::vector<UserText>& texts,
                                                      const std::vector<std::string>& remove) {
    // A tag made from nothing is ID3v2.3.
    int version = 3;
    std::vector<std::uint8_t> frames;
    // Adding any text always changes the tag; with no texts to add, only a removed frame counts as
    // a change.
    bool changed = !texts.empty();
    if (!tag.empty()) {
        if (tag.size() < HeaderSize)
            return std::nullopt;
        version = tag[3];
        const std::uint8_t flags = tag[5];
        // Flag bits 0xD0 are unsynchronisation, extended header and footer, and each would change
        // the layout this walk assumes.
        if ((version != 3 && version != 4) || (flags & 0xD0) != 0)
            return std::nullopt;
        // The header's synchsafe size counts the bytes after the header; capping it at tag.size()
        // keeps the walk inside the given bytes.
        const std::size_t end =
            std::min<std::size_t>(tag.size(), HeaderSize + SynchsafeValue(tag.data() + 6));
        std::size_t at = HeaderSize;
        // A zero byte where a frame ID belongs starts the padding, which is left behind.
        while (at + HeaderSize <= end && tag[at] != 0) {
            const std::size_t size = version == 4 ? SynchsafeValue(tag.data() + at + 4)
                                                  : PlainValue(tag.data() + at + 4);
            // A frame that runs past the tag's end makes the whole rewrite refuse rather than cut
            // the frame.
            if (size > end - at - HeaderSize)
                return std::nullopt;
            const auto frame = tag.subspan(at, HeaderSize + size);
            const bool userText = std::equal(frame.begin(), frame.begin() + 4, "TXXX");
            // Only the description decides a match; the matched frame's value is dropped with it.
            if (!userText || !Named(Description(frame.subspan(HeaderSize)), texts, remove))
                frames.insert(frames.end(), frame.begin(), frame.end());
            else
                changed = true;
            at += HeaderSize + size;
        }
    }
    if (!changed)
        return std::vector<std::uint8_t>(tag.begin(), tag.end());
    for (const UserText& text : texts) {
        // The content is an encoding byte, the description, its zero terminator and the value:
        // description "A" and value "1.5" give 1+1+1+3 = 6.
        const auto size =
            static_cast<std::uint32_t>(1 + text.description.size() + 1 + text.value.size());
        frames.insert(frames.end(), {'T', 'X', 'X', 'X'});
        PutSize(frames, size, version == 4);
        // Two zero flag bytes, then text encoding 0.
        frames.insert(frames.end(), {0, 0, 0});
        frames.insert(frames.end(), text.description.begin(), text.description.end());
        frames.push_back(0);
        frames.insert(frames.end(), text.value.begin(), text.value.end());
    }
    // With no frames left the tag is dropped as an empty vector, which differs from nullopt, the
    // answer for a tag that is refused.
    if (frames.empty())
        return std::vector<std::uint8_t>{};
    std::vector<std::uint8_t> out = {'I', 'D',
                                     '3', static_cast<std::uint8_t>(version),
                                     0,   tag.empty() ? std::uint8_t{0} : tag[5]};
    // The tag header's size is synchsafe in both versions.
    PutSize(out, static_cast<std::uint32_t>(frames.size()), true);
    out.insert(out.end(), frames.begin(), frames.end());
    return out;
}

} // namespace snipora
