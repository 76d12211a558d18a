#pragma once

#include "cli/common/SplitOptions.h"
#include "cli/common/TagOptions.h"
#include "engine/CutPoint.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snipora {

struct CommandLine {
    static std::optional<CutPoint> PointOf(const std::optional<std::int64_t>& ms,
                                           const std::optional<std::int64_t>& samples) {
        if (samples)
            return CutPoint{*samples, true};
        if (ms)
            return CutPoint{*ms, false};
        return std::nullopt;
    }

    enum class Action { Help, Info, Cut, Silences, Split };
    Action What = Action::Help;
    bool Json = false;
    std::string Input;
    std::string Output;
    std::optional<std::int64_t> Start; // milliseconds
    std::optional<std::int64_t> End;
    // --exact: the clip's first sample and the sample after its last, given as "441000s".
    std::optional<std::int64_t> StartSample;
    std::optional<std::int64_t> EndSample;

    // The range as given, in samples or milliseconds; none where it is left out.
    std::optional<CutPoint> StartPoint() const { return PointOf(Start, StartSample); }
    std::optional<CutPoint> EndPoint() const { return PointOf(End, EndSample); }
    bool Xing = false;  // begin the clip with a fresh information frame
    bool Exact = false; // cut at samples, not frames; implies Xing
    TagOptions Tag;

    // --silences: what counts as a pause; unset, the finder's defaults.
    std::optional<double> ThresholdDb;
    std::optional<std::int64_t> MinSilenceMs;
    // Many pieces in one run: every file named is an input.
    SplitOptions Split;
    std::vector<std::string> Inputs;
    // A single cut carries the source's ID3v2 tag in front of the clip.
    bool KeepTags = false;
};

extern const char* const UsageText;

// args are the arguments after the program name. Options take their value as the next
// argument or after '='; "--" ends the options. Throws UsageError.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args);

} // namespace snipora
