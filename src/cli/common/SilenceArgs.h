#pragma once

#include <cstdint>
#include <string_view>

namespace snipora {

// "--threshold DB": decibels relative to full scale ("-48", "-60.5"). Throws UsageError for a
// text that is no number and for a level above full scale, which no sample can reach, so every
// stretch would count as a pause.
double ParseThresholdArg(std::string_view text);

// "--min-silence T": a length in the forms ParseTimeArg reads, in milliseconds. Throws
// UsageError for a negative length.
std::int64_t ParseMinSilenceArg(std::string_view text);

} // namespace snipora
