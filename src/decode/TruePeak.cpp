/*
 * Measures a sound's true peak by oversampling it four times with a polyphase windowed-sinc filter
 * whose taps the constructor builds and normalises. Add writes each channel's new samples after
 * that channel's carried history. It first raises the peak from the plain samples. It runs the
 * four phase filters only when the stretch, scaled by reach, could still beat the peak found so
 * far. It then keeps the last History samples, so the filter runs on across calls as if the sound
 * were one block.
 */
#include "decode/TruePeak.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace snipora {

namespace {

// Each output of a 12-tap phase reads its new sample and the 11 before it, so 11 samples are
// carried from one call to the next.
constexpr int History = TruePeakMeter::TapsPerPhase - 1;

// The largest magnitude of count samples; their bits compare as integers once the sign is gone,
// which vectorises without any relaxed floating-point rules.
__attribute__((target_clones("avx2", "default"))) float LargestMagnitude(const float* samples,
                                                                         std::size_t count) {
    // With the sign bit cleared, a float's bits order like its magnitude, so the integer maximum
    // is the largest magnitude; with count 0 the result is +0.0f.
    std::uint32_t largest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, samples + i, sizeof bits);
        largest = std::max(largest, bits & 0x7FFFFFFFu);
    }
    float value;
    std::memcpy(&value, &largest, sizeof value);
    return value;
}

// The largest magnitude of one phase of the interpolated line: line holds History samples of
// history before the count new ones.
__attribute__((target_clones("avx2", "default"))) float
PhasePeak(const float* line, std::size_t count,
          const std::array<float, TruePeakMeter::TapsPerPhase>& taps, float* scratch) {
    // Tap k weighs the sample k steps before new sample n, which sits at line[n + History]; for n
    // = 0 the taps reach back over the whole history.
    for (std::size_t n = 0; n < count; ++n) {
        float sum = 0.0f;
        for (int k = 0; k < TruePeakMeter::TapsPerPhase; ++k)
            sum += taps[static_cast<std::size_t>(k)] * line[n + History - k];
        scratch[n] = sum;
    }
    return LargestMagnitude(scratch, count);
}

} // namespace

TruePeakMeter::TruePeakMeter() {
    constexpr int Length = Phases * TapsPerPhase;
    for (int n = 0; n < Length; ++n) {
        // x is the distance from the filter's centre in input samples: the centre lies at n =
        // 23.5, so n = 0 gives x = -5.875, and x is never 0, so the sinc never divides by zero.
        const double x = (n - (Length - 1) / 2.0) / Phases;
        const double sinc = std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
        const double window =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (n + 0.5) / Length); // Hann
        // Tap n belongs to phase n % 4 at position n / 4, so phase 1 holds taps 1, 5, …, 45.
        taps[static_cast<std::size_t>(n % Phases)][static_cast<std::size_t>(n / Phases)] =
            static_cast<float>(sinc * window);
    }
    for (auto& phase : taps) {
        // Each position passes a constant unchanged.
        float sum = 0.0f;
        for (const float tap : phase)
            sum += tap;
        float reachOfPhase = 0.0f;
        for (float& tap : phase) {
            tap /= sum;
            // The sum of a phase's absolute taps bounds how far it can raise a signal's largest
            // magnitude; reach keeps the largest such bound over the four phases.
            reachOfPhase += std::abs(tap);
        }
        reach = std::max(reach, reachOfPhase);
    }
}

void TruePeakMeter::Add(const float* samples, std::size_t frames, int channelCount) {
    // Fresh lines start with History zeros, as if silence came before; the first call always takes
    // this branch unless channelCount is 0.
    if (channelCount != channels) {
        channels = channelCount;
        lines.assign(static_cast<std::size_t>(channels), std::vector<float>(History, 0.0f));
    }
    std::vector<float> scratch(frames);
    for (int c = 0; c < channels; ++c) {
        std::vector<float>& line = lines[static_cast<std::size_t>(c)];
        // Resizing keeps the History samples carried at the front.
        line.resize(History + frames);
        for (std::size_t i = 0; i < frames; ++i)
            line[History + i] =
                samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        // Taking the plain samples first raises the peak cheaply, so the test below skips more
        // stretches.
        peak = std::max(peak, LargestMagnitude(line.data() + History, frames));
        // The history is included because the phase outputs read it. With a peak of 0.9 and a
        // largest sample of 0.8, interpolation is skipped whenever reach is at most 1.125.
        if (LargestMagnitude(line.data(), line.size()) * reach > peak)
            for (const auto& phase : taps)
                peak = std::max(peak, PhasePeak(line.data(), frames, phase, scratch.data()));
        // Moving the last History samples to the front gives the next call its history; it works
        // for any frames, because the copy runs forward.
        std::copy(line.end() - History, line.end(), line.begin());
    }
}

} // namespace snipora
