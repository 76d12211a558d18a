#include "cli/pieces/PieceCommands.h"

#include "cli/common/ExitStatus.h"
#include "cli/common/JoinCommand.h"
#include "cli/common/UsageError.h"
#include "cli/pieces/ChapterTag.h"
#include "cli/pieces/ChaptersCommand.h"
#include "cli/pieces/CueSheet.h"
#include "cli/pieces/Id3v2Render.h"
#include "cli/pieces/ListsCommand.h"
#include "cli/pieces/PiecesAtPauses.h"
#include "cli/pieces/SilenceReport.h"
#include "cli/pieces/SplitCommand.h"

namespace snipora {

namespace {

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

CueSheet SheetFor(const SplitOptions& options, const std::string& input) {
    const std::string path = options.Cue ? *options.Cue : CueBeside(input);
    if (path.empty())
        throw UsageError(input + ": no cue sheet beside it");
    CueSheet sheet;
    try {
        sheet = ReadCueSheetFile(path, options.CodePage);
    } catch (const CueSheetError& error) {
        throw UsageError(path + ": " + error.what());
    }
    if (!options.CueAnyFile && !CueNamesFile(sheet, input))
        throw UsageError(path + ": its FILE line names \"" + sheet.fileName + "\", not " + input +
                         " (--cue-any-file uses it all the same)");
    return sheet;
}

// TagLib renders the chapters of a join, in the tag version asked for.
int JoinWithChapters(const CommandLine& line, std::ostream& out, std::ostream& err) {
    const Id3v2Version version = line.Split.Id3v23 ? Id3v2Version::V3 : Id3v2Version::V4;
    const ChapterTagging tagging{
        [version](std::span<const std::uint8_t> tag, const ChapterList& list) {
            return RenderChapterTag(tag, list, version);
        },
        TagTitle};
    return JoinInputs(line, line.Chapters ? &tagging : nullptr, out, err);
}

SplitLibraries Libraries() {
    SplitLibraries libraries;
    libraries.cueSheet = SheetFor;
    libraries.piecesAtPauses = [](const std::string& input, const PauseSplit& split) {
        return PiecesAtPauses(input, CutPoint{}, std::nullopt, split);
    };
    libraries.snapPieces = SnapPieces;
    libraries.renderId3v2 = RenderId3v2;
    return libraries;
}

} // namespace

int RunAnyCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    switch (line.What) {
    case CommandLine::Action::Silences: {
        const int status = Silences(line, out, err);
        if (status != ExitOk || (line.CueOut.empty() && line.ChaptersJson.empty()))
            return status;
        return WriteListsOut(line, Libraries(), err);
    }
    case CommandLine::Action::Split: {
        const int status = SplitInputs(line, Libraries(), out, err);
        if (status != ExitOk || (line.CueOut.empty() && line.ChaptersJson.empty()))
            return status;
        return WriteListsOut(line, Libraries(), err);
    }
    case CommandLine::Action::Chapters:
        return WriteChapters(line, Libraries(), out, err);
    case CommandLine::Action::Join:
        return JoinWithChapters(line, out, err);
    case CommandLine::Action::Help:
        out << UsageText;
        return ExitOk;
    default:
        err << "snipora-cut-pieces: this command is carried out by snipora-cut\n";
        return ExitUsage;
    }
}

} // namespace snipora
