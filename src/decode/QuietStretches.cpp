/*
 * Joins consecutive quiet blocks into stretches, clipped to from and to. A loud block, or one
 * whose power is not a number, closes the open stretch. Close turns summed power × length into a
 * mean. Finish cuts stretches at end and drops short ones.
 */
#include "decode/QuietStretches.h"

#include <algorithm>

namespace snipora {

void QuietStretches::Add(std::int64_t start, std::int64_t length, double meanPower) {
    const std::int64_t begin = std::max(start, from);
    const std::int64_t end = std::min(start + length, to);
    if (begin >= end)
        return;
    // Written negated because every comparison with NaN is false.
    if (!(meanPower < threshold)) {
        Close();
        return;
    }
    if (!open) {
        open = true;
        current = {begin, begin, 0.0};
        energy = 0.0;
    }
    current.end = end;
    energy += meanPower * static_cast<double>(end - begin);
}

void QuietStretches::Close() {
    if (!open)
        return;
    open = false;
    current.meanPower = energy / static_cast<double>(current.end - current.start);
    closed.push_back(current);
}

std::vector<QuietStretch> QuietStretches::Finish(std::int64_t end, std::int64_t minLength) {
    Close();
    std::vector<QuietStretch> kept;
    for (QuietStretch stretch : closed) {
        stretch.end = std::min(stretch.end, end);
        if (stretch.end - stretch.start >= std::max<std::int64_t>(minLength, 1))
            kept.push_back(stretch);
    }
    closed.clear();
    return kept;
}

} // namespace snipora
