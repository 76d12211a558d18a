#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace snipora {

// The ID3v2 tag at the start of a file, header to footer; empty when it starts with none or the
// file is shorter than its tag says. Raises ReadError when the file cannot be read.
std::vector<std::uint8_t> ReadLeadingId3v2(const std::string& path);

} // namespace snipora
