/*
 * Sends each command of snipora-cut-pieces to the code that runs it. --silences reports the pauses
 * and may then write listings. A split either writes chapters, or splits, may write listings and
 * may normalize the pieces it wrote. A join is given a chapter tagger. The loudness commands
 * become a GainJob built from the command line, and every other command is refused through
 * ReportUsage.
 */
#include "cli/pieces/PieceCommands.h"

#include "cli/common/CommandTable.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/Failure.h"
#include "cli/common/JoinCommand.h"
#include "cli/pieces/ChapterTag.h"
#include "cli/pieces/ChaptersCommand.h"
#include "cli/pieces/ListsCommand.h"
#include "cli/pieces/GainJobs.h"
#include "cli/pieces/SilenceReport.h"
#include "cli/pieces/SplitCommand.h"

#include <algorithm>

namespace snipora {

namespace {

// The start falls back to the query's default when none is given; the end is taken just as
// EndPoint gives it.
int Silences(const CommandLine& line, std::ostream& out, std::ostream& err) {
    SilenceQuery query;
    query.input = line.Input;
    query.json = line.Json;
    query.start = line.StartPoint().value_or(query.start);
    query.end = line.EndPoint();
    query.options.thresholdDb = line.ThresholdDb.value_or(query.options.thresholdDb);
    query.options.minMs = line.MinSilenceMs.value_or(query.options.minMs);
    return ReportSilences(query, out, err);
}

// TagLib renders the chapters of a join, in the tag version asked for.
int JoinWithChapters(const CommandLine& line, std::ostream& out, std::ostream& err) {
    // --id3v23 picks version 2.3; without it, chapters are rendered in 2.4.
    const Id3v2Version version = line.Split.Id3v23 ? Id3v2Version::V3 : Id3v2Version::V4;
    // The lambda captures version by value, so the tagging carries the chosen version into
    // JoinInputs; TagTitle goes in as the second member.
    const ChapterTagging tagging{
        [version](std::span<const std::uint8_t> tag, const ChapterList& list) {
            return RenderChapterTag(tag, list, version);
        },
        TagTitle};
    return JoinInputs(line, &tagging, out, err);
}

bool ListsAsked(const CommandLine& line) {
    return !line.CueOut.empty() || !line.ChaptersJson.empty();
}

// Any command not named in the switch, Loudness among them, becomes a Measure job. Every option is
// copied across even when the kind does not use it.
GainJob GainJobOf(const CommandLine& line) {
    GainJob job;
    switch (line.What) {
    case Command::Gain:
        job.kind = GainJob::Kind::Gain;
        break;
    case Command::Normalize:
        job.kind = GainJob::Kind::Normalize;
        break;
    case Command::UndoGain:
        job.kind = GainJob::Kind::Undo;
        break;
    case Command::Fade:
        job.kind = GainJob::Kind::Fade;
        break;
    default:
        job.kind = GainJob::Kind::Measure;
        break;
    }
    job.files = line.Inputs;
    job.json = line.Json;
    job.gainDb = line.GainDb;
    job.targetLufs = line.TargetLufs;
    job.album = line.AlbumGain;
    job.allowClipping = line.AllowClipping;
    job.outDir = line.Split.OutDir;
    job.fadeInMs = static_cast<double>(line.FadeInMs);
    job.fadeOutMs = static_cast<double>(line.FadeOutMs);
    return job;
}

} // namespace

int RunPieceCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    switch (line.What) {
    case Command::Silences: {
        const int status = Silences(line, out, err);
        // Lists are written only after a successful report; a failed report's status is returned
        // as it is.
        return status != ExitOk || !ListsAsked(line) ? status : WriteListsOut(line, err);
    }
    case Command::Split: {
        if (line.Chapters)
            return WriteChapters(line, out, err);
        std::vector<std::string> pieces;
        // Piece paths are collected only when NormalizePieces is set; otherwise pieces stays empty
        // and the split's status is returned below.
        int status = SplitInputs(line, out, err, line.NormalizePieces ? &pieces : nullptr);
        // Listings follow only a successful split.
        if (status == ExitOk && ListsAsked(line))
            status = WriteListsOut(line, err);
        // Also returns when normalizing was asked for but the split wrote no piece.
        if (pieces.empty())
            return status;
        // The job keeps the line's target, album and clipping options but is forced to Normalize
        // over the pieces just written.
        GainJob job = GainJobOf(line);
        job.kind = GainJob::Kind::Normalize;
        job.files = pieces;
        job.outDir.clear(); // the pieces are where --out-dir put them
        // std::max keeps the higher of the two statuses, so a failing normalize is not hidden by a
        // successful split, nor the reverse.
        return std::max(status, RunGainJob(job, out, err));
    }
    case Command::Join:
        return JoinWithChapters(line, out, err);
    case Command::Loudness:
    case Command::Gain:
    case Command::Normalize:
    case Command::UndoGain:
    case Command::Fade:
        return RunGainJob(GainJobOf(line), out, err);
    default:
        // The refusal names the command as the command table spells it.
        return ReportUsage(err, "snipora-cut-pieces does not run " +
                                    std::string(EntryOf(line.What).name) + "; snipora-cut does");
    }
}

} // namespace snipora
