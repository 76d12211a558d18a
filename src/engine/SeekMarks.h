#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace snipora {

// Where the frames of a clip begin, for its seek table, in memory that does not grow with the
// clip: every frame while there are few, then every second, fourth, ... frame.
class SeekMarks {
public:
    void Add(std::int64_t offset);
    std::int64_t Frames() const { return frames; }
    // The seek table of an information frame: where each percent of the frames begins, shifted
    // by lead bytes before the first frame, in 256ths of totalBytes.
    std::array<std::uint8_t, 100> Table(std::int64_t lead, std::int64_t totalBytes) const;

private:
    static constexpr std::size_t Capacity = 2048;
    std::vector<std::int64_t> offsets; // of frames 0, stride, 2 x stride, ...
    std::int64_t stride = 1;
    std::int64_t frames = 0;
};

} // namespace snipora
