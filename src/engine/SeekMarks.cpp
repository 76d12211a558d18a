/*
 * Keeps frame offsets at a power-of-two stride, in at most Capacity entries. Table maps each
 * percent of the frames to the last mark kept at or before it.
 */
#include "engine/SeekMarks.h"

#include <algorithm>

namespace snipora {

void SeekMarks::Add(std::int64_t offset) {
    // frames counts every frame, but only every stride-th one is kept.
    if (frames++ % stride != 0)
        return;
    // Once, rather than growing through every size: fresh memory costs page faults.
    if (offsets.empty())
        offsets.reserve(Capacity);
    // When full, every second entry is kept and stride doubles: marks for frames 0..2047 become
    // frames 0, 2, ..., 2046. The current frame is then kept only if it falls on the new stride.
    if (offsets.size() == Capacity) {
        for (std::size_t i = 0; i < Capacity / 2; ++i)
            offsets[i] = offsets[2 * i];
        offsets.resize(Capacity / 2);
        stride *= 2;
        if ((frames - 1) % stride != 0)
            return;
    }
    offsets.push_back(offset);
}

std::array<std::uint8_t, 100> SeekMarks::Table(std::int64_t lead, std::int64_t totalBytes) const {
    std::array<std::uint8_t, 100> toc{};
    if (offsets.empty() || totalBytes <= 0)
        return toc;
    for (std::size_t i = 0; i < toc.size(); ++i) {
        // mark is the last kept frame at or before this percent, clamped to the last mark.
        const std::int64_t frame = frames * static_cast<std::int64_t>(i) / 100;
        const auto mark = std::min(static_cast<std::size_t>(frame / stride), offsets.size() - 1);
        const double at = static_cast<double>(lead + offsets[mark]);
        // lead 1000 plus offset 49000 over 200000 bytes gives 64.
        toc[i] = static_cast<std::uint8_t>(std::min(255.0, 256.0 * at / totalBytes));
    }
    return toc;
}

} // namespace snipora
