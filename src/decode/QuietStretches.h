#pragma once

#include <cstdint>
#include <vector>

namespace snipora {

struct QuietStretch {
    std::int64_t start = 0;
    std::int64_t end = 0;
    double meanPower = 0.0;
};

// Joins consecutive blocks of sound whose mean power stays below a threshold into stretches,
// counting only what lies between from and to.
class QuietStretches {
public:
    QuietStretches(double thresholdPower, std::int64_t from, std::int64_t to)
        : threshold(thresholdPower), from(from), to(to) {}

    // Blocks come in order and without gaps; a power that is not a number (a frame that could
    // not be decoded) counts as loud, so it never joins a pause.
    void Add(std::int64_t start, std::int64_t length, double meanPower);
    // The stretches at least minLength long, the last one cut at end when it runs past it.
    std::vector<QuietStretch> Finish(std::int64_t end, std::int64_t minLength);

private:
    void Close();

    double threshold;
    std::int64_t from;
    std::int64_t to;
    bool open = false;
    QuietStretch current;
    double energy = 0.0;
    std::vector<QuietStretch> closed;
};

} // namespace snipora
