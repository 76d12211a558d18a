/*
 * Checks the values of the silence options and turns them into numbers: a threshold in dB relative
 * to full scale, 0 or less, and a minimum length in milliseconds read by ParseTimeArg, not
 * negative.
 */
#include "cli/common/SilenceArgs.h"

#include "cli/common/TimeArg.h"
#include "cli/common/UsageError.h"

#include <charconv>
#include <cmath>
#include <string>

namespace snipora {

double ParseThresholdArg(std::string_view text) {
    double db = 0.0;
    const char* end = text.data() + text.size();
    // Fixed format refuses exponents such as "1e3" and a leading '+'; isfinite refuses infinity
    // and NaN, which from_chars can still read. "-0" passes as 0.
    const auto [stop, error] = std::from_chars(text.data(), end, db, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(db))
        throw UsageError("not a level in dB: \"" + std::string(text) + "\" (for example -48)");
    if (db > 0.0)
        throw UsageError(std::string(text) +
                         " dB is above full scale; give 0 or less (for example -48)");
    return db;
}

std::int64_t ParseMinSilenceArg(std::string_view text) {
    const std::int64_t ms = ParseTimeArg(text);
    if (ms < 0)
        throw UsageError("a length cannot be negative: \"" + std::string(text) + "\"");
    return ms;
}

} // namespace snipora
