/*
 * Dispatches a parsed command line to the action it names and turns exceptions into an exit
 * status. A UsageError passes through to the caller; any other standard exception becomes
 * ExitIoError, with an error line naming the input.
 */
#include "cli/Commands.h"

#include "cli/ClipCommand.h"
#include "cli/ExitStatus.h"
#include "cli/InfoReport.h"
#include "cli/SilenceReport.h"
#include "cli/SplitCommand.h"
#include "cli/UsageError.h"

namespace snipora {

namespace {

int Info(const CommandLine& line, std::ostream& out, std::ostream& err) {
    const TMp3DataInfo info = AnalyseWithFullLength(line.Input);
    const GaplessInfo gap = ReadGaplessInfo(info);
    out << (line.Json ? InfoToJson(info, gap) + "\n" : InfoToText(info, gap));
    // The report is printed before the check, so a file that is not MP3 still gets its analysis on
    // out.
    if (!info.IsMp3) {
        err << "snipora-cut: " << info.FileName << ": not an MP3 file\n";
        return ExitFailed;
    }
    return ExitOk;
}

int Silences(const CommandLine& line, std::ostream& out, std::ostream& err) {
    SilenceQuery query;
    query.input = line.Input;
    query.json = line.Json;
    // Options that were not given keep the query's own defaults.
    query.start = line.StartPoint().value_or(query.start);
    query.end = line.EndPoint();
    query.options.thresholdDb = line.ThresholdDb.value_or(query.options.thresholdDb);
    query.options.minMs = line.MinSilenceMs.value_or(query.options.minMs);
    return ReportSilences(query, out, err);
}

} // namespace

int RunCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    try {
        switch (line.What) {
        case CommandLine::Action::Help:
            out << UsageText;
            return ExitOk;
        case CommandLine::Action::Info:
            return Info(line, out, err);
        case CommandLine::Action::Cut:
            return CutClip(line, out, err);
        case CommandLine::Action::Silences:
            return Silences(line, out, err);
        case CommandLine::Action::Split:
            return SplitInputs(line, out, err);
        }
    } catch (const UsageError&) {
        // Rethrown so that the handler below does not catch it as an ordinary failure of the
        // input.
        throw;
    } catch (const std::exception& error) {
        err << "snipora-cut: " << line.Input << ": " << error.what() << "\n";
        return ExitIoError;
    }
    // Reached only when What holds none of the listed actions.
    return ExitUsage;
}

} // namespace snipora
