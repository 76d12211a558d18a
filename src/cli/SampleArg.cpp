/*
 * Recognises and parses sample positions written as digits followed by s, such as 1200s, and
 * throws UsageError for anything else.
 */
#include "cli/SampleArg.h"

#include "cli/UsageError.h"

#include <string>

namespace {

constexpr std::int64_t MaxSample = std::int64_t{1} << 62;

} // namespace

bool IsSampleArg(std::string_view text) {
    return text.ends_with('s');
}

std::int64_t ParseSampleArg(std::string_view text) {
    // Callers pass text that IsSampleArg accepted; the last character, the s, is dropped here.
    const std::string_view digits = text.substr(0, text.size() - 1);
    if (digits.empty())
        throw UsageError("not a sample number: \"" + std::string(text) + "\" (digits, then s)");
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            throw UsageError("not a sample number: \"" + std::string(text) + "\" (digits, then s)");
        value = value * 10 + (c - '0');
        // Checked after each digit against 2 to the 62nd.
        if (value > MaxSample)
            throw UsageError("sample number out of range: \"" + std::string(text) + "\"");
    }
    return value;
}
