#include "cli/pieces/PieceCommands.h"

#include "cli/common/CommandTable.h"
#include "cli/common/Failure.h"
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

} // namespace

int RunPieceCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    switch (line.What) {
    case Command::Silences:
        return Silences(line, out, err);
    case Command::Split:
        return SplitInputs(line, out, err);
    default:
        return ReportUsage(err, "snipora-cut-pieces does not run " +
                                    std::string(EntryOf(line.What).name) + "; snipora-cut does");
    }
}

} // namespace snipora
