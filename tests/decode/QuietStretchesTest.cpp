/*
 * Tests QuietStretches, which is fed block powers with Add(start, length, power) and returns quiet
 * stretches from Finish(end, minLength). A block is quiet only when its power is below the
 * threshold; a power equal to it is loud, and NaN also breaks a stretch. Stretches are clipped to
 * the constructor's from/to range and to the audio end passed to Finish. Only those at least
 * minLength samples long are kept, each with its length-weighted mean power.
 */
#include "decode/QuietStretches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using snipora::QuietStretch;
using snipora::QuietStretches;

constexpr double Threshold = 1e-4;
constexpr double Quiet = 1e-6;
constexpr double Loud = 1e-2;
constexpr double Unknown = std::numeric_limits<double>::quiet_NaN();

struct Case {
    const char* what;
    // Block i starts at i × 100, as the loop below adds it.
    std::vector<double> blocks; // powers of blocks 100 samples long, from sample 0 on
    std::int64_t from, to, end, minLength;
    std::vector<std::pair<std::int64_t, std::int64_t>> stretches;
};

// "one block short": 200 quiet samples against a minimum of 201 gives nothing. "the range cuts
// blocks": from 150 to 320 clips the blocks to 170 samples, which is still at least 100.
TEST(QuietStretches, JoinsQuietBlocksIntoStretchesOfTheMinimumLength) {
    const Case cases[] = {
        {"quiet between loud", {Loud, Quiet, Quiet, Loud}, 0, 1000, 400, 200, {{100, 300}}},
        {"one block short", {Loud, Quiet, Quiet, Loud}, 0, 1000, 400, 201, {}},
        {"at the threshold is loud",
         {Quiet, Threshold, Quiet},
         0,
         1000,
         300,
         100,
         {{0, 100}, {200, 300}}},
        {"an undecoded frame breaks a pause",
         {Quiet, Unknown, Quiet},
         0,
         1000,
         300,
         100,
         {{0, 100}, {200, 300}}},
        {"two stretches", {Quiet, Loud, Quiet, Quiet}, 0, 1000, 400, 100, {{0, 100}, {200, 400}}},
        {"the range cuts blocks", {Quiet, Quiet, Quiet, Quiet}, 150, 320, 400, 100, {{150, 320}}},
        {"what the range leaves is too short", {Quiet, Quiet, Loud}, 150, 1000, 300, 100, {}},
        {"the end of the audio cuts the last",
         {Loud, Quiet, Quiet, Quiet},
         0,
         1000,
         250,
         100,
         {{100, 250}}},
        {"a stretch past the end is gone", {Loud, Loud, Quiet, Quiet}, 0, 1000, 150, 1, {}},
        {"nothing quiet", {Loud, Loud}, 0, 1000, 200, 1, {}},
    };
    for (const Case& c : cases) {
        // A fresh object per case, so no stretch carries over between cases.
        QuietStretches stretches(Threshold, c.from, c.to);
        for (std::size_t i = 0; i < c.blocks.size(); ++i)
            stretches.Add(static_cast<std::int64_t>(i) * 100, 100, c.blocks[i]);
        std::vector<std::pair<std::int64_t, std::int64_t>> found;
        for (const QuietStretch& s : stretches.Finish(c.end, c.minLength))
            found.emplace_back(s.start, s.end);
        EXPECT_EQ(found, c.stretches) << c.what;
    }
}

TEST(QuietStretches, MeanPowerWeighsBlocksByTheirLength) {
    QuietStretches stretches(Threshold, 0, 1000);
    stretches.Add(0, 100, 0.0);
    stretches.Add(100, 300, 4e-6);
    stretches.Add(400, 100, Loud);
    const std::vector<QuietStretch> found = stretches.Finish(1000, 1);
    ASSERT_EQ(found.size(), 1u);
    // Worked numbers: (100 × 0 + 300 × 4e-6) / 400 = 3e-6. The loud block at 400 ends the stretch.
    EXPECT_DOUBLE_EQ(found[0].meanPower, 3e-6);
}

} // namespace
