#pragma once

#include <cstddef>
#include <string>

// A fixed-width field of a tag record as it is stored, zero bytes included.
inline std::string Field(const char* field, std::size_t width) {
    return std::string(field, width);
}

// A text as a field of `width` bytes holds it: zero bytes after it.
inline std::string Padded(std::string text, std::size_t width) {
    text.resize(width, '\0');
    return text;
}
