#pragma once

#include <optional>
#include <string>

namespace snipora {

// Follows a chain of symbolic links to the name the data lives under, which may not exist yet.
// Nullopt when a link on the way lies in a sticky folder that everyone may write to (/tmp) and
// belongs neither to this process's user nor to the folder's owner: anyone can plant such a
// link, to make the process write wherever its rights reach.
std::optional<std::string> ResolveLinks(std::string path);

} // namespace snipora
