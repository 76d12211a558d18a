#pragma once

#include <stdexcept>
#include <string>

namespace snipora {

// A clip that cannot be made as asked; nothing has been written. Usage: the command asks for
// what this stream cannot give; Stream: the source's frames stand in the way.
class CutRefused : public std::runtime_error {
public:
    enum class Why { Usage, Stream };
    CutRefused(Why why, const std::string& text) : std::runtime_error(text), why(why) {}
    Why why;
};

} // namespace snipora
