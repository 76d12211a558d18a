#include "cli/cut/Commands.h"

#include "cli/common/ChapterFrames.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/JoinCommand.h"
#include "cli/common/LeadingId3v2.h"
#include "cli/cut/ChapterReport.h"
#include "cli/cut/ClipCommand.h"
#include "cli/cut/InfoReport.h"

#include <stdexcept>

namespace snipora {

namespace {

// A file that cannot be read has no chapters to list; the analysis says why.
ChapterList ChaptersOf(const std::string& file) {
    try {
        return ReadChapterFrames(ReadLeadingId3v2(file));
    } catch (const ReadError&) {
        return {};
    }
}

int Info(const CommandLine& line, std::ostream& out, std::ostream& err) {
    const TMp3DataInfo info = AnalyseWithFullLength(line.Input);
    const GaplessInfo gap = ReadGaplessInfo(info);
    const ChapterList chapters = ChaptersOf(line.Input);
    out << (line.Json ? WithChaptersJson(InfoToJson(info, gap), chapters) + "\n"
                      : InfoToText(info, gap) + ChaptersToText(chapters));
    if (!info.IsMp3) {
        err << "snipora-cut: " << info.FileName << ": not an MP3 file\n";
        return ExitFailed;
    }
    return ExitOk;
}

} // namespace

bool NeedsPieces(const CommandLine& line) {
    return line.What == CommandLine::Action::Silences || line.What == CommandLine::Action::Split ||
           line.What == CommandLine::Action::Chapters || line.Chapters;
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
    case CommandLine::Action::Join:
        if (!line.Chapters)
            return JoinInputs(line, nullptr, out, err);
        break;
    case CommandLine::Action::Split:
    case CommandLine::Action::Silences:
    case CommandLine::Action::Chapters:
        break;
    }
    throw std::logic_error("this command is carried out by snipora-cut-pieces");
}

} // namespace snipora
