#pragma once

#include "engine/SourceFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace snipora {

// An APEv2 tag at the end of a file, before any ID3v1 tag. Gain tools keep what they changed in
// it, so that another tool, or a later run, can take the change back.
struct ApeItem {
    std::string key;
    std::string value;
    std::uint32_t flags = 0;
};

struct ApeTag {
    std::int64_t offset = 0; // its header, or its first item when it has none
    std::int64_t size = 0;   // header, items and footer
    std::vector<ApeItem> items;

    // Keys are compared without regard to case, as the format says.
    const ApeItem* Find(const std::string& key) const;
    void Set(const std::string& key, const std::string& value);
    void Remove(const std::string& key);
};

// The tag whose footer ends at end; empty when there is none, or when its sizes do not fit
// within the file (nothing of it is then taken for a tag).
std::optional<ApeTag> ReadApeTag(SourceFile& source, std::int64_t end);
// Header, items and footer.
std::vector<std::uint8_t> RenderApeTag(const ApeTag& tag);

} // namespace snipora
