#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace snipora {

// The loudness commands of snipora-cut: measuring, and changing the gain of the frames without
// decoding them again.
struct GainJob {
    enum class Kind { Measure, Gain, Normalize, Undo, Fade };
    Kind kind = Kind::Measure;
    std::vector<std::string> files;
    bool json = false;          // --loudness --json
    double gainDb = 0.0;        // --gain DB
    double targetLufs = -18.0;  // --normalize[=LUFS]
    bool album = false;         // --album: one gain for all files
    bool allowClipping = false; // --allow-clipping: a gain may take the true peak past full scale
    std::string outDir;         // --out-dir: copies there instead of changing the files
    double fadeInMs = 0.0;      // --fade-in
    double fadeOutMs = 0.0;     // --fade-out
};

// Carries out the job on every file, going on past a file that fails, and returns the exit
// status: ExitOk when every file was done, else the gravest status of those that failed. Results go
// to out, failures and progress to err.
int RunGainJob(const GainJob& job, std::ostream& out, std::ostream& err);

} // namespace snipora
