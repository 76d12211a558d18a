/*
 * Reads, edits and writes an APEv2 tag. ReadApeTag checks for a 32-byte footer that ends at the
 * given offset and takes the sizes, count and flags from it. It then gathers the items region from
 * the source and parses each item in turn as value size, flags, zero-ended key and value. Any size
 * that does not fit makes the result empty. The ApeTag members match keys without regard to case.
 * RenderApeTag writes the items between a header and a footer that both declare a header.
 */
#include "engine/ApeTag.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace snipora {

namespace {

constexpr std::int64_t EdgeSize = 32; // the header and the footer
constexpr std::uint32_t Version = 2000;
// Bit 31 of the flags says the tag has a header; bit 29 marks the edge as the header itself rather
// than the footer.
constexpr std::uint32_t HasHeader = 1u << 31;
constexpr std::uint32_t IsHeader = 1u << 29;
// Larger tags carry pictures; a gain tool has no business with them and would only slow down.
constexpr std::int64_t LargestTag = 16 << 20;

// Little-endian, as every number in the tag is.
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutEdge(std::vector<std::uint8_t>& out, std::uint32_t size, std::uint32_t count,
             std::uint32_t flags) {
    out.insert(out.end(), {'A', 'P', 'E', 'T', 'A', 'G', 'E', 'X'});
    PutLe32(out, Version);
    PutLe32(out, size);
    PutLe32(out, count);
    PutLe32(out, flags);
    // The 8-byte preamble, four numbers and 8 reserved zero bytes make the 32 bytes of an edge.
    out.insert(out.end(), 8, 0);
}

} // namespace

const ApeItem* ApeTag::Find(const std::string& key) const {
    for (const ApeItem& item : items)
        if (strcasecmp(item.key.c_str(), key.c_str()) == 0)
            return &item;
    return nullptr;
}

// Only the first match is changed, so its key's case and flags stay as they were; a new key is
// appended with flags 0.
void ApeTag::Set(const std::string& key, const std::string& value) {
    for (ApeItem& item : items)
        if (strcasecmp(item.key.c_str(), key.c_str()) == 0) {
            item.value = value;
            return;
        }
    items.push_back({key, value, 0});
}

void ApeTag::Remove(const std::string& key) {
    // Every match is removed, unlike Set, which changes one.
    std::erase_if(
        items, [&](const ApeItem& item) { return strcasecmp(item.key.c_str(), key.c_str()) == 0; });
}

std::optional<ApeTag> ReadApeTag(SourceFile& source, std::int64_t end) {
    if (end < EdgeSize)
        return std::nullopt;
    const std::uint8_t* footer = source.Bytes(end - EdgeSize, EdgeSize);
    if (footer == nullptr || std::memcmp(footer, "APETAGEX", 8) != 0)
        return std::nullopt;
    // The footer holds the size of items plus footer at byte 12 (the header not included), the
    // item count at 16 and the flags at 20.
    const std::int64_t itemsAndFooter = Le32(footer + 12);
    const std::uint32_t count = Le32(footer + 16);
    const bool header = (Le32(footer + 20) & HasHeader) != 0;
    // With 100 bytes of items and footer and a header, whole is 132, so the tag begins at end -
    // 132.
    const std::int64_t whole = itemsAndFooter + (header ? EdgeSize : 0);
    // A size below 32 cannot hold its own footer, and whole > end would place the tag's start
    // before the file's.
    if (itemsAndFooter < EdgeSize || whole > end || whole > LargestTag)
        return std::nullopt;
    ApeTag tag;
    tag.offset = end - whole;
    tag.size = whole;
    const std::int64_t itemsStart = end - itemsAndFooter;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(itemsAndFooter - EdgeSize));
    // BytesFrom may return less than is still needed, so the region is gathered in pieces; an
    // empty span means the file ended early.
    for (std::size_t done = 0; done < bytes.size();) {
        const auto span = source.BytesFrom(itemsStart + static_cast<std::int64_t>(done));
        if (span.empty())
            return std::nullopt;
        const std::size_t n = std::min(span.size(), bytes.size() - done);
        std::memcpy(bytes.data() + done, span.data(), n);
        done += n;
    }
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // 9 bytes is the least an item can take: the value size, the flags and the key's
        // terminating zero.
        if (bytes.size() - at < 9)
            return std::nullopt;
        const std::size_t valueSize = Le32(bytes.data() + at);
        const std::uint32_t flags = Le32(bytes.data() + at + 4);
        const auto keyStart = bytes.begin() + static_cast<std::ptrdiff_t>(at + 8);
        const auto keyEnd = std::find(keyStart, bytes.end(), 0);
        if (keyEnd == bytes.end())
            return std::nullopt;
        const std::size_t valueStart = static_cast<std::size_t>(keyEnd - bytes.begin()) + 1;
        // Written as a subtraction, so a huge valueSize cannot overflow; valueStart never passes
        // the region's end, because a zero was found before it.
        if (valueSize > bytes.size() - valueStart)
            return std::nullopt;
        tag.items.push_back(
            {std::string(keyStart, keyEnd),
             std::string(bytes.begin() + static_cast<std::ptrdiff_t>(valueStart),
                         bytes.begin() + static_cast<std::ptrdiff_t>(valueStart + valueSize)),
             flags});
        // The next item follows the value directly; bytes past the counted items are ignored.
        at = valueStart + valueSize;
    }
    return tag;
}

std::vector<std::uint8_t> RenderApeTag(const ApeTag& tag) {
    std::vector<std::uint8_t> items;
    for (const ApeItem& item : tag.items) {
        PutLe32(items, static_cast<std::uint32_t>(item.value.size()));
        PutLe32(items, item.flags);
        items.insert(items.end(), item.key.begin(), item.key.end());
        items.push_back(0);
        items.insert(items.end(), item.value.begin(), item.value.end());
    }
    // Like the size ReadApeTag reads, this counts items and footer but not the header.
    const auto size = static_cast<std::uint32_t>(items.size() + EdgeSize);
    const auto count = static_cast<std::uint32_t>(tag.items.size());
    std::vector<std::uint8_t> out;
    PutEdge(out, size, count, HasHeader | IsHeader);
    out.insert(out.end(), items.begin(), items.end());
    PutEdge(out, size, count, HasHeader);
    return out;
}

} // namespace snipora
