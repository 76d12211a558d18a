#pragma once

#include "engine/SourceFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace snipora {

// The ID3v2 tag at the start of the source, header to footer, to be copied as it is; empty when
// it starts with none, its header is not well formed or the file is shorter than its tag says.
// Throws std::system_error when the source cannot be read.
std::vector<std::uint8_t> LeadingId3v2(SourceFile& source);

// The same for a file by its name; empty for a name that is no regular file, which the clip then
// refuses with the reason. Raises ReadError when the file cannot be read.
std::vector<std::uint8_t> ReadLeadingId3v2(const std::string& path);

} // namespace snipora
