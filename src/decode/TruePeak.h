#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace snipora {

// The true peak of a sound: the largest magnitude of its samples interpolated four times over,
// which shows the peaks that fall between samples and would clip in a converter. The filter is a
// 48-tap windowed sinc, 12 taps for each of the four positions between two samples.
class TruePeakMeter {
public:
    static constexpr int Phases = 4;
    static constexpr int TapsPerPhase = 12;

    TruePeakMeter();
    // Interleaved samples; a change of channel count starts the filter's history afresh.
    void Add(const float* samples, std::size_t frames, int channels);
    // Linear, 1.0 being full scale.
    double Peak() const { return peak; }

private:
    std::array<std::array<float, TapsPerPhase>, Phases> taps{};
    // The largest gain the filter can give any sound: a stretch whose samples, times this, stay
    // below the peak found so far cannot raise it and is not interpolated.
    float reach = 0.0f;
    int channels = 0;
    std::vector<std::vector<float>> lines; // per channel: history, then the samples added
    float peak = 0.0f;
};

} // namespace snipora
