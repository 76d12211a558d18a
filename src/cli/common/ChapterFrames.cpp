/*
 * Reads the chapter list from an ID3v2.3 or 2.4 tag held in memory. The tag's frame area is split
 * into whole frames. CHAP frames give each chapter's times and byte offsets, with a title and link
 * taken from their embedded frames. The first top-level CTOC frame gives the order of chapter ids
 * and the list's title. Chapters are sorted by start time, then put in CTOC order when that order
 * matches every chapter.
 */
#include "cli/common/ChapterFrames.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace snipora {

namespace {

using ByteSpan = std::span<const std::uint8_t>;

std::uint32_t Big32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint32_t SyncSafe(const std::uint8_t* p) {
    // Seven bits per byte with the high bit masked off: 00 00 02 01 gives 257.
    return std::uint32_t{p[0] & 0x7Fu} << 21 | std::uint32_t{p[1] & 0x7Fu} << 14 |
           std::uint32_t{p[2] & 0x7Fu} << 7 | (p[3] & 0x7Fu);
}

void AppendUtf8(std::string& out, std::uint32_t c) {
    // One UTF-8 byte below 0x80, two below 0x800, three below 0x10000 and four above.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf16(ByteSpan bytes, bool bigEndian) {
    std::string out;
    // A byte order mark overrides the endianness the caller asked for and is not part of the text.
    if (bytes.size() >= 2 &&
        ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        bigEndian = bytes[0] == 0xFE;
        bytes = bytes.subspan(2);
    }
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::uint32_t unit =
            bigEndian ? bytes[i] << 8 | bytes[i + 1] : bytes[i + 1] << 8 | bytes[i];
        if (unit == 0)
            break;
        // A high surrogate followed by a low one forms one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const std::uint32_t low =
                bigEndian ? bytes[i + 2] << 8 | bytes[i + 3] : bytes[i + 3] << 8 | bytes[i + 2];
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(out, unit);
    }
    return out;
}

// A text in one of the four encodings a frame names in its first byte, up to its terminator.
std::string Text(std::uint8_t encoding, ByteSpan bytes) {
    std::string out;
    switch (encoding) {
    case 1:
        return Utf16(bytes, false);
    case 2:
        return Utf16(bytes, true);
    case 3:
        // Encoding 3 is UTF-8 already and is copied byte for byte.
        for (const std::uint8_t b : bytes) {
            if (b == 0)
                break;
            out += static_cast<char>(b);
        }
        return out;
    default:
        // Encoding 0, and any unknown value, is read as ISO-8859-1, with each byte its own code
        // point.
        for (const std::uint8_t b : bytes) {
            if (b == 0)
                break;
            AppendUtf8(out, b);
        }
        return out;
    }
}

struct Frame {
    std::string id;
    ByteSpan body;
};

// The frames of a frame area, as far as they are whole; version 4 sizes are sync-safe.
std::vector<Frame> Frames(ByteSpan area, int version) {
    std::vector<Frame> frames;
    std::size_t at = 0;
    // A zero byte where an id would start marks padding and ends the area.
    while (at + 10 <= area.size() && area[at] != 0) {
        const std::uint32_t size = version == 4 ? SyncSafe(&area[at + 4]) : Big32(&area[at + 4]);
        // A frame whose size runs past the area stops the walk, so no later frame is read from a
        // wrong offset.
        if (size > area.size() - at - 10)
            break;
        // Compressed, encrypted or unsynchronised frames are left unread.
        const std::uint8_t format = area[at + 9];
        const bool readable = version == 4 ? (format & 0x0F) == 0 : (format & 0xC0) == 0;
        if (readable)
            frames.push_back({std::string(reinterpret_cast<const char*>(&area[at]), 4),
                              area.subspan(at + 10, size)});
        // Skipped frames still advance by their size, so the next frame is found.
        at += 10 + size;
    }
    return frames;
}

// A null-terminated element ID and what follows it.
std::pair<std::string, ByteSpan> ElementId(ByteSpan body) {
    const auto end = std::find(body.begin(), body.end(), std::uint8_t{0});
    // With no terminator the id comes back empty, and callers skip such a frame.
    if (end == body.end())
        return {{}, {}};
    const auto length = static_cast<std::size_t>(end - body.begin());
    return {std::string(reinterpret_cast<const char*>(body.data()), length),
            body.subspan(length + 1)};
}

void ReadEmbedded(ByteSpan area, int version, std::string& title, std::string* url) {
    for (const Frame& frame : Frames(area, version)) {
        if (frame.body.empty())
            continue;
        if (frame.id == "TIT2") {
            // A later TIT2 replaces an earlier one.
            title = Text(frame.body[0], frame.body.subspan(1));
        } else if (frame.id == "WXXX" && url != nullptr) {
            // The description in the frame's encoding, then the link in ISO-8859-1.
            const std::uint8_t encoding = frame.body[0];
            const ByteSpan rest = frame.body.subspan(1);
            const std::size_t unit = encoding == 1 || encoding == 2 ? 2 : 1;
            std::size_t end = 0;
            // Finds the description's terminator: a zero byte, or a zero pair in the UTF-16
            // encodings.
            while (end + unit <= rest.size() &&
                   !std::all_of(&rest[end], &rest[end] + unit, [](auto b) { return b == 0; }))
                end += unit;
            if (end + unit <= rest.size())
                *url = Text(0, rest.subspan(end + unit));
        }
    }
}

struct ChapterAt {
    std::string id;
    Chapter chapter;
};

} // namespace

ChapterList ReadChapterFrames(ByteSpan tag) {
    ChapterList list;
    if (tag.size() < 10 || std::memcmp(tag.data(), "ID3", 3) != 0)
        return list;
    const int version = tag[3];
    const std::uint8_t flags = tag[5];
    // Any version but 3 or 4, or a set unsynchronisation flag, gives an empty list.
    if ((version != 3 && version != 4) || (flags & 0x80) != 0)
        return list;
    // The header's size is clamped to the bytes actually present.
    ByteSpan area = tag.subspan(10, std::min<std::size_t>(SyncSafe(&tag[6]), tag.size() - 10));
    if ((flags & 0x40) != 0 && area.size() >= 4) {
        // A version 2.3 extended header's size leaves out its own four size bytes, hence the 4
        // added there.
        const std::uint32_t extended =
            version == 4 ? SyncSafe(area.data()) : Big32(area.data()) + 4;
        area = area.subspan(std::min<std::size_t>(extended, area.size()));
    }

    std::vector<ChapterAt> chapters;
    std::vector<std::string> order;
    for (const Frame& frame : Frames(area, version)) {
        const auto [id, rest] = ElementId(frame.body);
        if (id.empty())
            continue;
        if (frame.id == "CHAP" && rest.size() >= 16) {
            ChapterAt at{id, {}};
            // Four big-endian 32-bit values: start and end in milliseconds, then start and end
            // byte offsets.
            at.chapter.startMs = Big32(&rest[0]);
            at.chapter.endMs = Big32(&rest[4]);
            at.chapter.startByte = Big32(&rest[8]);
            at.chapter.endByte = Big32(&rest[12]);
            ReadEmbedded(rest.subspan(16), version, at.chapter.title, &at.chapter.url);
            chapters.push_back(std::move(at));
        } else if (frame.id == "CTOC" && rest.size() >= 2 && (rest[0] & 0x02) != 0 &&
                   order.empty()) {
            // Reached only for the first CTOC with its top-level flag; rest[1] is the entry count,
            // the ids follow, and the bytes after them hold embedded frames.
            ByteSpan children = rest.subspan(2);
            for (int i = 0; i < rest[1]; ++i) {
                auto [child, after] = ElementId(children);
                if (child.empty())
                    break;
                order.push_back(std::move(child));
                children = after;
            }
            ReadEmbedded(children, version, list.title, nullptr);
        }
    }
    // Stable, so chapters with the same start keep their order in the tag.
    std::ranges::stable_sort(chapters, {}, [](const ChapterAt& at) { return at.chapter.startMs; });
    std::vector<ChapterAt> ordered;
    for (const std::string& id : order)
        for (const ChapterAt& at : chapters)
            if (at.id == id)
                ordered.push_back(at);
    // Three CHAP frames and a CTOC naming two of them give two ordered entries, so the time order
    // is kept.
    if (ordered.size() == chapters.size())
        chapters = std::move(ordered);
    for (ChapterAt& at : chapters)
        list.chapters.push_back(std::move(at.chapter));
    return list;
}

} // namespace snipora
