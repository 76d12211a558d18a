#pragma once

#include "decode/Pause.h"
#include "engine/ExactCut.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace snipora {

// What --silences is asked: a file, a range of it and what counts as a pause.
struct SilenceQuery {
    std::string input;
    CutPoint start;
    std::optional<CutPoint> end;
    SilenceOptions options;
    bool json = false;
};

// What counts as a pause, in words: "below -48.0 dB for at least 1000 ms".
std::string PauseCriteria(const SilenceOptions& options);

// The pauses as lines of text, or as one JSON object holding the range searched and a list of
// the pauses, each with start_ms, end_ms, start_sample, end_sample and level_db (null for
// digital silence). Milliseconds are rounded to the nearest.
std::string SilencesToText(const SilenceQuery& query, const SilenceScan& scan);
std::string SilencesToJson(const SilenceQuery& query, const SilenceScan& scan);

// Finds the pauses and prints them to out; the exit status. No pause found, a file that is not
// MP3 or a range that holds no audio print why to err instead.
int ReportSilences(const SilenceQuery& query, std::ostream& out, std::ostream& err);

} // namespace snipora
