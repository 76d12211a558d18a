#include "decode/TruePeak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace snipora;

namespace {

// A stereo sine of the given amplitude, in frames of 1152 samples as the decoder hands them over.
double MeasuredPeak(double cyclesPerSample, double phase, double amplitude) {
    TruePeakMeter meter;
    std::vector<float> frame(2 * 1152);
    for (int block = 0; block < 20; ++block) {
        for (std::size_t i = 0; i < 1152; ++i) {
            const double n = block * 1152.0 + static_cast<double>(i);
            const auto value = static_cast<float>(
                amplitude * std::sin(2 * std::numbers::pi * cyclesPerSample * n + phase));
            frame[2 * i] = value;
            frame[2 * i + 1] = value * 0.5f;
        }
        meter.Add(frame.data(), 1152, 2);
    }
    return meter.Peak();
}

} // namespace

TEST(TruePeakMeter, FindsThePeaksBetweenSamples) {
    struct Case {
        const char* what;
        double cyclesPerSample;
        double phase;
        double amplitude;
        double toleranceDb;
    };
    const Case cases[] = {
        // Every sample falls at 0.707 of the crest: the sample peak reads 3 dB low.
        {"a quarter of the rate, samples between the crests", 0.25, std::numbers::pi / 4, 0.5, 0.3},
        {"1 kHz at 48 kHz", 1000.0 / 48000.0, 0.3, 0.5, 0.05},
        {"near full scale", 997.0 / 44100.0, 0.0, 0.99, 0.05},
    };
    for (const Case& c : cases) {
        const double peak = MeasuredPeak(c.cyclesPerSample, c.phase, c.amplitude);
        EXPECT_NEAR(20 * std::log10(peak), 20 * std::log10(c.amplitude), c.toleranceDb) << c.what;
    }
    EXPECT_EQ(MeasuredPeak(0.01, 0.0, 0.0), 0.0);
}
