#include "cli/cut/Commands.h"

#include "cli/common/ExitStatus.h"
#include "cli/cut/ClipCommand.h"
#include "cli/cut/InfoReport.h"

#include <stdexcept>

namespace snipora {

namespace {

int Info(const CommandLine& line, std::ostream& out, std::ostream& err) {
    const TMp3DataInfo info = AnalyseWithFullLength(line.Input);
    const GaplessInfo gap = ReadGaplessInfo(info);
    out << (line.Json ? InfoToJson(info, gap) + "\n" : InfoToText(info, gap));
    if (!info.IsMp3) {
        err << "snipora-cut: " << info.FileName << ": not an MP3 file\n";
        return ExitFailed;
    }
    return ExitOk;
}

} // namespace

bool NeedsPieces(const CommandLine& line) {
    return line.What == CommandLine::Action::Silences || line.What == CommandLine::Action::Split;
}

int RunCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    switch (line.What) {
    case CommandLine::Action::Help:
        out << UsageText;
        return ExitOk;
    case CommandLine::Action::Info:
        return Info(line, out, err);
    case CommandLine::Action::Cut:
        return CutClip(line, out, err);
    case CommandLine::Action::Split:
    case CommandLine::Action::Silences:
        break;
    }
    throw std::logic_error("this command is carried out by snipora-cut-pieces");
}

} // namespace snipora
