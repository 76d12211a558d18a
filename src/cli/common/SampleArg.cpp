/*
 * Reads sample numbers written with the "smp" suffix. IsSampleArg only checks the suffix;
 * ParseSampleArg, meant for a text that passed it, reads the digits before the suffix and refuses
 * numbers past 2^62.
 */
#include "cli/common/SampleArg.h"

#include "base/IntegerText.h"
#include "cli/common/UsageError.h"

#include <optional>
#include <string>

namespace snipora {

namespace {

constexpr std::int64_t MaxSample = std::int64_t{1} << 62;

} // namespace

bool IsSampleArg(std::string_view text) {
    return text.ends_with(SampleUnit);
}

std::int64_t ParseSampleArg(std::string_view text) {
    const std::string_view digits = text.substr(0, text.size() - SampleUnit.size());
    // A leading sign or an empty number ("+5smp", "-5smp", "smp") is refused here, before
    // ReadInteger sees it.
    const bool unsignedDigits = !digits.empty() && digits.front() >= '0' && digits.front() <= '9';
    const std::optional<std::int64_t> value = unsignedDigits ? ReadInteger(digits) : std::nullopt;
    if (!value)
        throw UsageError("not a sample number: \"" + std::string(text) + "\" (digits, then smp)");
    if (*value > MaxSample)
        throw UsageError("sample number out of range: \"" + std::string(text) + "\"");
    return *value;
}

} // namespace snipora
