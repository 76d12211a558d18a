/*
 * Reports the pauses of one input. ReportSilences runs FindSilences with a progress callback, then
 * prints the pauses either as text lines or as one JSON object, or says on err why there are none.
 * Sample positions become milliseconds, rounded to the nearest with the scan's sample rate. Levels
 * print to a tenth of a decibel, and a level that is not finite (digital silence) prints as a word
 * the caller picks, "null" in JSON.
 */
#include "cli/pieces/SilenceReport.h"

#include "cli/common/ExitStatus.h"
#include "cli/common/Failure.h"
#include "cli/common/JsonString.h"
#include "cli/pieces/ProgressLine.h"
#include "decode/SilenceFinder.h"
#include "engine/TimeText.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <system_error>
#include <unistd.h>

namespace snipora {

namespace {

std::int64_t Ms(std::int64_t samples, std::int32_t rate) {
    // Adds half the rate before dividing, so 23 samples at 44100 Hz give (23000 + 22050) / 44100 =
    // 1 ms. A rate of zero gives 0 instead of a division by zero.
    return rate == 0 ? 0 : (samples * 1000 + rate / 2) / rate;
}

// To a tenth of a decibel; JSON has no number for the level of digital silence.
std::string Decibels(double db, const char* none) {
    if (!std::isfinite(db))
        return none;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", db);
    return text;
}

} // namespace

std::string PauseCriteria(const SilenceOptions& options) {
    return "below " + Decibels(options.thresholdDb, "") + " dB for at least " +
           std::to_string(options.minMs) + " ms";
}

std::string SilencesToText(const SilenceQuery& query, const SilenceScan& scan) {
    const std::int32_t rate = scan.sampleRate;
    std::string text =
        std::to_string(scan.pauses.size()) + " pause(s) " + PauseCriteria(query.options) + " in " +
        query.input + " from " + MsToTimeText(Ms(scan.startSample, rate)) + " to " +
        MsToTimeText(Ms(scan.endSample, rate)) + " (samples " + std::to_string(scan.startSample) +
        " to " + std::to_string(scan.endSample) + " at " + std::to_string(rate) + " Hz)\n";
    for (const Pause& pause : scan.pauses) {
        const std::int64_t start = Ms(pause.startSample, rate);
        const std::int64_t end = Ms(pause.endSample, rate);
        text += MsToTimeText(start) + " - " + MsToTimeText(end) + "  " +
                std::to_string(end - start) + " ms  samples " + std::to_string(pause.startSample) +
                " to " + std::to_string(pause.endSample) + "  " +
                Decibels(pause.levelDb, "digital silence") +
                (std::isfinite(pause.levelDb) ? " dB\n" : "\n");
    }
    return text;
}

std::string SilencesToJson(const SilenceQuery& query, const SilenceScan& scan) {
    const std::int32_t rate = scan.sampleRate;
    std::string json =
        "{\"file\":" + JsonString(query.input) + ",\"sample_rate\":" + std::to_string(rate) +
        ",\"start_sample\":" + std::to_string(scan.startSample) +
        ",\"end_sample\":" + std::to_string(scan.endSample) +
        ",\"threshold_db\":" + Decibels(query.options.thresholdDb, "null") +
        ",\"min_silence_ms\":" + std::to_string(query.options.minMs) + ",\"pauses\":[";
    for (std::size_t i = 0; i < scan.pauses.size(); ++i) {
        const Pause& pause = scan.pauses[i];
        // Every pause after the first is preceded by a comma, which keeps the array valid JSON.
        json += std::string(i == 0 ? "" : ",") +
                "{\"start_ms\":" + std::to_string(Ms(pause.startSample, rate)) +
                ",\"end_ms\":" + std::to_string(Ms(pause.endSample, rate)) +
                ",\"start_sample\":" + std::to_string(pause.startSample) +
                ",\"end_sample\":" + std::to_string(pause.endSample) +
                ",\"level_db\":" + Decibels(pause.levelDb, "null") + "}";
    }
    return json + "]}\n";
}

int ReportSilences(const SilenceQuery& query, std::ostream& out, std::ostream& err) {
    try {
        SilenceOptions options = query.options;
        std::optional<ProgressLine> progress;
        // The line is made on the first call, because only the callback knows the total. It is
        // captured by reference, which works because FindSilences returns before progress leaves
        // scope.
        options.progress = [&](std::int64_t done, std::int64_t total) {
            if (!progress)
                progress.emplace(STDERR_FILENO, ProgressLabel(query.input, 1, 1), 0, total);
            progress->Update(0, done);
        };
        SilenceScan scan = FindSilences(query.input, query.start, query.end, options);
        // Ends the progress line before anything is printed to out or err.
        progress.reset();
        if (scan.pauses.empty()) {
            // An empty result is reported as a failure with ExitNothingToDo, not as an empty list.
            ReportFailure(err, query.input, "no pause " + PauseCriteria(query.options));
            return ExitNothingToDo;
        }
        out << (query.json ? SilencesToJson(query, scan) : SilencesToText(query, scan));
        return ExitOk;
    } catch (const SilenceSearchRefused& refused) {
        // A range holding no audio is the user's mistake and gets the usage status. Any other
        // refusal only means there is nothing to do.
        if (refused.why == SilenceSearchRefused::Why::Range)
            return ReportUsage(err, query.input + ": " + refused.what());
        ReportFailure(err, query.input, refused.what());
        return ExitNothingToDo;
    } catch (const std::system_error& error) {
        // This covers input errors such as a file that cannot be opened or read.
        return ReportInputFailure(err, query.input, error);
    }
}

} // namespace snipora
