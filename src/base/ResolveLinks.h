#pragma once

#include <string>

namespace snipora {

// Follows a chain of symbolic links to the name the data lives under, which may not exist yet.
std::string ResolveLinks(std::string path);

} // namespace snipora
