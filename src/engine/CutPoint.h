#pragma once

#include <cstdint>

namespace snipora {

// An instant of a clip's range: milliseconds, or a sample number of the stream's rate.
struct CutPoint {
    std::int64_t value = 0;
    bool samples = false;

    // T milliseconds are the sample T x rate / 1000, rounded down.
    std::int64_t ToSample(std::int32_t rate) const { return samples ? value : value * rate / 1000; }
};

} // namespace snipora
