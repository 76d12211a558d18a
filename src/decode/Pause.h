#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace snipora {

// A stretch of a stream's gapless timeline (the one --exact cuts on) that stays below the
// threshold throughout. Samples at the stream's rate; the end is the first sample after it.
struct Pause {
    std::int64_t startSample = 0;
    std::int64_t endSample = 0;
    // The stretch's mean power relative to full scale, of its louder channel; -infinity when it
    // holds nothing but zero samples.
    double levelDb = 0.0;

    std::int64_t Length() const { return endSample - startSample; }
};

struct SilenceOptions {
    double thresholdDb = -48.0;
    std::int64_t minMs = 1000;
    // Told now and then how many bytes of the file the search has read, of how many; a long
    // book takes many seconds. May be empty.
    std::function<void(std::int64_t done, std::int64_t total)> progress;
};

// The pauses found between startSample and endSample, in order.
struct SilenceScan {
    std::int32_t sampleRate = 0;
    std::int64_t startSample = 0;
    std::int64_t endSample = 0;
    std::vector<Pause> pauses;
};

} // namespace snipora
