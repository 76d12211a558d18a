#include "cli/pieces/PieceCommands.h"

#include "cli/common/ExitStatus.h"
#include "cli/common/UsageError.h"
#include "cli/pieces/CueSheet.h"
#include "cli/pieces/Id3v2Render.h"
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
    case CommandLine::Action::Silences:
        return Silences(line, out, err);
    case CommandLine::Action::Split:
        return SplitInputs(line, Libraries(), out, err);
    case CommandLine::Action::Help:
        out << UsageText;
        return ExitOk;
    default:
        err << "snipora-cut-pieces: this command is carried out by snipora-cut\n";
        return ExitUsage;
    }
}

} // namespace snipora
