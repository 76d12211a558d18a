#include "cli/common/TimeArg.h"
#include "cli/common/UsageError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace snipora;

struct TimeCase {
    const char* text;
    std::int64_t ms;
};

TEST(ParseTimeArg, AcceptsMillisecondsAndClockTimes) {
    const TimeCase cases[] = {
        {"0", 0},
        {"62500", 62500},
        {"-1", -1}, // the engine reads a negative start as the beginning
        {"000:00:00.000", 0},
        {"001:02:03.004", 3723004},
        {"0:01:02.5", 62500},
        {"1:02.5", 62500},
        {"62.5", 62500},
        {"62.05", 62050},
        {"1:2:3", 3723000},
        {"90:00", 5400000},            // the leading field may exceed its unit
        {"596:31:23.648", 2147483648}, // past the window's 32 bits: long recordings
        {"1000000000000", 1000000000000},
        {"-1000000000000", -1000000000000},
    };
    for (const TimeCase& c : cases)
        EXPECT_EQ(ParseTimeArg(c.text), c.ms) << c.text;
}

TEST(ParseTimeArg, RejectsWhatIsNoTimeOrLiesDecadesAway) {
    const char* const cases[] = {
        "",
        "abc",
        "1e3",
        "+5",
        "1.",
        ".5",
        "1.2345",
        "0:60",
        "0:1:60",
        "1:2:3:4",
        "1::2",
        "-0:01",
        "0:01:02,5",
        "1000000000001",
        "-1000000000001",
        "277777:46:40.001",
        "99999999999999999999999",
        "99999999999999999999:00",
    };
    for (const char* text : cases)
        EXPECT_THROW(ParseTimeArg(text), UsageError) << '"' << text << '"';
}

// Long recordings pass the 32-bit range: a day of audio is 86400000 ms, a month is not.
TEST(ParseTimeArg, ReadsTheSameFormsPastThe32BitRange) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"62.5", 62500},
        {"1:02.5", 62500},
        {"596:31:23.648", 2147483648},
        {"2147483648", 2147483648},
        {"1000:00:00", 3600000000},
        {"-1", -1},
    };
    for (const auto& [text, ms] : cases)
        EXPECT_EQ(ParseTimeArg(text), ms) << text;
    for (const char* text : {"", "+5", "1:60", "1e3", "0:01:02,5"})
        EXPECT_THROW(ParseTimeArg(text), UsageError) << '"' << text << '"';
}

// A unit says what the number counts; a plain number stays milliseconds.
TEST(ParseTimeArg, ReadsUnits) {
    const TimeCase cases[] = {
        {"30s", 30000},   {"500ms", 500},     {"1.5min", 90000}, {"1h", 3600000},
        {"0.25s", 250},   {"-30s", -30000},   {"2.5h", 9000000}, {"0s", 0},
        {"1.001s", 1001}, {"90min", 5400000},
    };
    for (const TimeCase& c : cases)
        EXPECT_EQ(ParseTimeArg(c.text), c.ms) << c.text;
    // A sample number is no time, and nothing finer than a millisecond is.
    for (const char* text : {"441000smp", "s", "ms", "1.5ms", "1.0005s", "1.s", "+3s", "3 s", "3S",
                             "1e3s", "300000000h"})
        EXPECT_THROW(ParseTimeArg(text), UsageError) << '"' << text << '"';
}

} // namespace
