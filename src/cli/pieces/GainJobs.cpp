/*
 * Carries out a GainJob over its files: measuring loudness, changing gain by whole global_gain
 * steps, normalizing to a target loudness, taking a gain change back, or fading. RunGainJob makes
 * the output folder when one is set and the job writes files, then dispatches on the kind.
 * Measuring and normalizing first decode every file through MeasureAll, which keeps one slot per
 * file so indexes line up with job.files. The editing kinds call the engine once per file and
 * report each result through Written. Per-file exit statuses are folded with std::max, so the
 * highest is returned and a failed file does not stop the rest.
 */
#include "cli/pieces/GainJobs.h"

#include "cli/common/ExitStatus.h"
#include "cli/common/Failure.h"
#include "cli/common/JsonString.h"
#include "cli/pieces/ProgressLine.h"
#include "decode/LoudnessMeter.h"
#include "engine/Fade.h"
#include "engine/GainChange.h"
#include "engine/GlobalGain.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace snipora {

namespace {

// One step of global_gain is a factor of 2^(1/4), a little more than 1.5 dB.
const double StepDb = 20.0 * std::log10(std::pow(2.0, 0.25));
// The loudness ReplayGain 2 brings every file to.
constexpr double ReplayGainReferenceLufs = -18.0;

// Formats with the given printf format, or returns none for NaN and infinities. Callers pass
// "null" for JSON and "-inf" or "0" for text.
std::string Number(double value, const char* format, const char* none) {
    if (!std::isfinite(value))
        return none;
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Db(double value) {
    return Number(value, "%+.2f", "-inf");
}

double PeakDb(double peak) {
    // A peak of 0 maps to minus infinity, which Number prints as its none text; a peak of 0.5
    // gives about -6.02 dB.
    return peak > 0.0 ? 20.0 * std::log10(peak) : -HUGE_VAL;
}

std::string FiguresText(const LoudnessFigures& f) {
    // Gives text such as "-14.2 LUFS, range 6.3 LU, true peak -1.0 dBTP, 241.5 s".
    return Number(f.integrated, "%.1f", "-inf") + " LUFS, range " + Number(f.range, "%.1f", "0") +
           " LU, true peak " + Number(PeakDb(f.truePeak), "%.1f", "-inf") + " dBTP, " +
           Number(f.seconds, "%.1f", "0") + " s";
}

std::string FiguresJson(const LoudnessFigures& f) {
    // Values that are not finite become null, except seconds, which becomes 0. Unlike the text
    // form, it also carries the sample peak.
    return "\"integrated_lufs\":" + Number(f.integrated, "%.2f", "null") +
           ",\"range_lu\":" + Number(f.range, "%.2f", "null") +
           ",\"true_peak_dbtp\":" + Number(PeakDb(f.truePeak), "%.2f", "null") +
           ",\"sample_peak_dbfs\":" + Number(PeakDb(f.samplePeak), "%.2f", "null") +
           ",\"seconds\":" + Number(f.seconds, "%.3f", "0");
}

std::string OutputName(const GainJob& job, const std::string& file) {
    // With no output folder, the output name is the input's own. Otherwise it is outDir joined
    // with the input's file name alone, so "music/a.mp3" gives "out/a.mp3".
    if (job.outDir.empty())
        return file;
    return (std::filesystem::path(job.outDir) / std::filesystem::path(file).filename()).string();
}

std::int64_t SizeOf(const std::string& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // A size that cannot be read counts as 0; it only feeds the progress figures.
    return error ? 0 : static_cast<std::int64_t>(size);
}

// Every file measured in one decoding pass, in order; a file that cannot be measured is said on
// err and left empty.
std::vector<std::optional<LoudnessMeasure>> MeasureAll(const GainJob& job, std::ostream& err,
                                                       int& status) {
    std::vector<std::optional<LoudnessMeasure>> measures;
    std::int64_t bytes = 0;
    // Sizes are summed before decoding, so the progress line can show bytes done against the
    // total.
    for (const std::string& file : job.files)
        bytes += SizeOf(file);
    ProgressLine progress(2, "measuring", job.files.size(), bytes);
    std::int64_t done = 0;
    for (std::size_t i = 0; i < job.files.size(); ++i) {
        const std::string& file = job.files[i];
        try {
            SourceFile source(file);
            measures.push_back(MeasureLoudness(source));
            // MeasureLoudness returns nothing for a file it cannot read as MP3. That is reported,
            // and the status is raised to at least ExitNothingToDo.
            if (!measures.back()) {
                ReportFailure(err, file, "not an MP3 file");
                status = std::max<int>(status, ExitNothingToDo);
            }
        } catch (const std::system_error& error) {
            // An empty slot is still added, so measures[i] always belongs to job.files[i].
            measures.emplace_back();
            status = std::max(status, ReportInputFailure(err, file, error));
        }
        // Progress advances by each file's size whether or not the file was measured.
        done += SizeOf(file);
        progress.Update(i + 1, done);
    }
    return measures;
}

LoudnessFigures AlbumFigures(const std::vector<std::optional<LoudnessMeasure>>& measures) {
    // Only measured files count toward the combined figures.
    std::vector<const LoudnessMeasure*> all;
    for (const auto& measure : measures)
        if (measure)
            all.push_back(&*measure);
    return LoudnessMeasure::Together(all);
}

int ReportLoudness(const GainJob& job, std::ostream& out, std::ostream& err) {
    int status = ExitOk;
    const auto measures = MeasureAll(job, err, status);
    // The album figures are added whenever more than one file was given, however many were
    // measured.
    const bool album = job.files.size() > 1;
    std::string json = "{\"files\":[";
    bool first = true;
    for (std::size_t i = 0; i < job.files.size(); ++i) {
        // Unmeasured files are skipped; their failure was already reported on err.
        if (!measures[i])
            continue;
        const LoudnessFigures figures = measures[i]->Figures();
        if (job.json) {
            json += std::string(first ? "" : ",") + "{\"file\":" + JsonString(job.files[i]) + "," +
                    FiguresJson(figures) + "}";
            first = false;
        } else {
            out << job.files[i] << ": " << FiguresText(figures) << "\n";
        }
    }
    if (job.json) {
        json += "]";
        if (album)
            json += ",\"album\":{" + FiguresJson(AlbumFigures(measures)) + "}";
        out << json << "}\n";
    } else if (album) {
        out << "album: " << FiguresText(AlbumFigures(measures)) << "\n";
    }
    return status;
}

// Says how a file came out of a frame edit, and returns its exit status.
int Written(const std::string& file, const GainEditResult& result, const std::string& done,
            std::ostream& out, std::ostream& err) {
    // The failure's kind sets the exit status; success prints "file: done" on out.
    if (result.failure) {
        ReportFailure(err, file, result.failure.Text());
        return ExitStatusFor(result.failure.kind);
    }
    out << file << ": " << done << "\n";
    return ExitOk;
}

std::string StepsText(int steps) {
    // For example, 2 steps print "+3.01 dB (+2 steps)" and -1 step prints "-1.51 dB (-1 steps)".
    return Db(steps * StepDb) + " dB (" + (steps >= 0 ? "+" : "") + std::to_string(steps) +
           " steps)";
}

int ChangeGain(const GainJob& job, std::ostream& out, std::ostream& err) {
    // The requested change is rounded to the nearest whole step. For example, +4 dB is 2.66 steps,
    // rounded to 3 (+4.52 dB), which leaves a rest of -0.52 dB that the note below reports.
    const int steps = static_cast<int>(std::lround(job.gainDb / StepDb));
    const double rest = job.gainDb - steps * StepDb;
    std::string done = "gain " + StepsText(steps);
    // Rests smaller than 0.005 dB are not mentioned.
    if (std::abs(rest) >= 0.005)
        done += ", " + Db(rest) + " dB of the change asked not applied";
    int status = ExitOk;
    // Every file gets the same step count and the same message.
    for (const std::string& file : job.files)
        status = std::max(status, Written(file, ApplyGainSteps(file, OutputName(job, file), steps),
                                          done, out, err));
    return status;
}

// The whole steps that bring loudness to the target, fewer when the true peak would pass full
// scale and the user has not allowed it.
int NormalizingSteps(const GainJob& job, const LoudnessFigures& figures, std::string& note) {
    // With no finite integrated loudness, as for silence, no gain is applied.
    if (!std::isfinite(figures.integrated)) {
        note = "silent, left as it is";
        return 0;
    }
    // For example, a target of -14 against a measured -20.5 LUFS gives 6.5 / 1.505, which rounds
    // to 4 steps (+6.02 dB).
    int steps = static_cast<int>(std::lround((job.targetLufs - figures.integrated) / StepDb));
    const int wanted = steps;
    // Each step multiplies the peak by 2^(1/4). Steps are removed until the raised true peak is at
    // most 1.0, which is full scale. Negative step counts are never changed.
    if (!job.allowClipping)
        while (steps > 0 && figures.truePeak * std::pow(2.0, steps / 4.0) > 1.0)
            --steps;
    note = Number(figures.integrated, "%.1f", "-inf") + " LUFS, gain " + StepsText(steps) + " to " +
           Number(figures.integrated + steps * StepDb, "%.1f", "-inf") + " LUFS";
    if (steps != wanted)
        note += ", held below " + StepsText(wanted) + " so that the true peak (" +
                Number(PeakDb(figures.truePeak * std::pow(2.0, steps / 4.0)), "%.1f", "-inf") +
                " dBTP) does not clip";
    return steps;
}

// ReplayGain 2 figures of the sound as the gain leaves it: the gain that would bring it to the
// reference loudness, and its peak.
void AddReplayGain(std::vector<UserText>& tags, const char* kind, const LoudnessFigures& figures,
                   int steps) {
    // Sound with no finite loudness gets no ReplayGain tags.
    if (!std::isfinite(figures.integrated))
        return;
    const std::string prefix = std::string("REPLAYGAIN_") + kind;
    // The gain is taken from the loudness after the applied steps. For example, a file at -20 LUFS
    // raised 4 steps (6.02 dB) gets -18 + 20 - 6.02, written "-4.02 dB".
    tags.push_back(
        {prefix + "_GAIN",
         Number(ReplayGainReferenceLufs - figures.integrated - steps * StepDb, "%+.2f dB", "")});
    // The peak is the true peak times the linear factor of the steps.
    tags.push_back(
        {prefix + "_PEAK", Number(figures.truePeak * std::pow(2.0, steps / 4.0), "%.6f", "")});
}

int Normalize(const GainJob& job, std::ostream& out, std::ostream& err) {
    int status = ExitOk;
    const auto measures = MeasureAll(job, err, status);
    std::string albumNote;
    // The album figures are computed in every run but used only when job.album is set.
    const LoudnessFigures album = AlbumFigures(measures);
    const int albumSteps = job.album ? NormalizingSteps(job, album, albumNote) : 0;
    if (job.album)
        out << "album: " << albumNote << "\n";
    for (std::size_t i = 0; i < job.files.size(); ++i) {
        if (!measures[i])
            continue;
        std::string note;
        // In album mode every file gets the album's steps, so differences in loudness between
        // files remain; otherwise each file is brought to the target alone.
        const int steps =
            job.album ? albumSteps : NormalizingSteps(job, measures[i]->Figures(), note);
        if (job.album)
            note = "album gain " + StepsText(steps);
        const std::string& file = job.files[i];
        std::vector<UserText> replayGain;
        // TRACK tags use the file's own figures even in album mode, and ALBUM tags use the
        // combined figures, both after the same steps.
        AddReplayGain(replayGain, "TRACK", measures[i]->Figures(), steps);
        if (job.album)
            AddReplayGain(replayGain, "ALBUM", album, steps);
        const GainEditResult result =
            ApplyGainSteps(file, OutputName(job, file), steps, replayGain);
        // When the file's leading ID3v2 tag was kept, the note tells the user that the ReplayGain
        // tags were not written.
        if (result.leadingTagKept)
            note += "; ReplayGain tags not written: its ID3v2 tag is of a kind not rewritten";
        status = std::max(status, Written(file, result, note, out, err));
    }
    return status;
}

int Undo(const GainJob& job, std::ostream& out, std::ostream& err) {
    int status = ExitOk;
    for (const std::string& file : job.files)
        status = std::max(status, Written(file, UndoGainChange(file, OutputName(job, file)),
                                          "gain change taken back", out, err));
    return status;
}

int FadeFiles(const GainJob& job, std::ostream& out, std::ostream& err) {
    int status = ExitOk;
    // The same fade-in and fade-out lengths, in milliseconds, apply to every file.
    const FadeSpan fade{job.fadeInMs, job.fadeOutMs};
    for (const std::string& file : job.files)
        status = std::max(
            status, Written(file, ApplyFade(file, OutputName(job, file), fade), "faded", out, err));
    return status;
}

} // namespace

int RunGainJob(const GainJob& job, std::ostream& out, std::ostream& err) {
    // Measuring writes no files, so it needs no folder. For the other kinds, the folder and its
    // parents are made before any file is touched.
    if (!job.outDir.empty() && job.kind != GainJob::Kind::Measure) {
        std::error_code error;
        std::filesystem::create_directories(job.outDir, error);
        if (error) {
            ReportFailure(err, job.outDir, "cannot be made: " + error.message());
            return ExitIoError;
        }
    }
    switch (job.kind) {
    case GainJob::Kind::Measure:
        return ReportLoudness(job, out, err);
    case GainJob::Kind::Gain:
        return ChangeGain(job, out, err);
    case GainJob::Kind::Normalize:
        return Normalize(job, out, err);
    case GainJob::Kind::Undo:
        return Undo(job, out, err);
    case GainJob::Kind::Fade:
        return FadeFiles(job, out, err);
    }
    // Reached only for a kind value outside the enum's named values.
    return ExitUsage;
}

} // namespace snipora
