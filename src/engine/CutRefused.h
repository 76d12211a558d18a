#pragma once

#include "base/FileFailure.h"

#include <stdexcept>
#include <string>

namespace snipora {

// A clip that cannot be made as asked; nothing has been written. Usage: the command asks for
// what this stream cannot give; Stream: the source's frames stand in the way. Raised inside the
// choosers only; the jobs return it as the failure it is reported as (RefusalOf).
class CutRefused : public std::runtime_error {
public:
    enum class Why { Usage, Stream };
    CutRefused(Why why, const std::string& text) : std::runtime_error(text), why(why) {}
    Why why;
};

inline FileFailure RefusalOf(const CutRefused& refused) {
    return {refused.why == CutRefused::Why::Usage ? FileFailure::Kind::RangeRefused
                                                  : FileFailure::Kind::StreamRefused,
            0, refused.what()};
}

} // namespace snipora
