/*
 * Routes the silence and split actions to their own handlers and passes every other action to
 * RunCommand. These two run outside RunCommand's try block, so their exceptions reach the caller
 * unchanged.
 */
#include "cli/PieceCommands.h"

#include "cli/Commands.h"
#include "cli/SilenceReport.h"
#include "cli/SplitCommand.h"

namespace snipora {

namespace {

int Silences(const CommandLine& line, std::ostream& out, std::ostream& err) {
    SilenceQuery query;
    query.input = line.Input;
    query.json = line.Json;
    // Options left unset keep the defaults SilenceQuery starts with.
    query.start = line.StartPoint().value_or(query.start);
    query.end = line.EndPoint();
    query.options.thresholdDb = line.ThresholdDb.value_or(query.options.thresholdDb);
    query.options.minMs = line.MinSilenceMs.value_or(query.options.minMs);
    return ReportSilences(query, out, err);
}

} // namespace

int RunAnyCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    switch (line.What) {
    case CommandLine::Action::Silences:
        return Silences(line, out, err);
    case CommandLine::Action::Split:
        return SplitInputs(line, out, err);
    default:
        return RunCommand(line, out, err);
    }
}

} // namespace snipora
