/*
 * Dispatches the commands snipora-cut handles. Help and the version are printed directly, --info
 * analyses the input and adds its chapters as text or JSON, a cut goes to CutClip and a join to
 * JoinInputs. Any other command raises a logic error naming snipora-cut-pieces.
 */
#include "cli/cut/Commands.h"

#include "base/Version.h"
#include "cli/common/ChapterFrames.h"
#include "cli/common/CommandDocs.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/Failure.h"
#include "cli/common/JoinCommand.h"
#include "cli/cut/ChapterReport.h"
#include "cli/cut/ClipCommand.h"
#include "cli/cut/InfoReport.h"
#include "engine/LeadingTag.h"

#include <stdexcept>

namespace snipora {

namespace {

// A file that cannot be read has no chapters to list; the analysis says why.
ChapterList ChaptersOf(const std::string& file) {
    try {
        // Only ReadError is turned into an empty list; any other exception still propagates from
        // Info.
        return ReadChapterFrames(ReadLeadingId3v2(file));
    } catch (const ReadError&) {
        return {};
    }
}

int Info(const CommandLine& line, std::ostream& out, std::ostream& err) {
    const TMp3DataInfo info = AnalyseWithFullLength(line.Input);
    const GaplessInfo gap = ReadGaplessInfo(info);
    const ChapterList chapters = ChaptersOf(line.Input);
    // The report is printed even for a file that is not MP3. Only after that is the failure
    // reported and ExitNothingToDo returned, so scripts still get the analysis.
    out << (line.Json ? WithChaptersJson(InfoToJson(info, gap), chapters) + "\n"
                      : InfoToText(info, gap) + ChaptersToText(chapters));
    if (!info.IsMp3) {
        ReportFailure(err, info.FileName, "not an MP3 file");
        return ExitNothingToDo;
    }
    return ExitOk;
}

} // namespace

int RunCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    switch (line.What) {
    case Command::Help:
        out << HelpText();
        return ExitOk;
    case Command::Version:
        out << "snipora-cut " << Version << "\n";
        return ExitOk;
    case Command::Info:
        return Info(line, out, err);
    case Command::Cut:
        return CutClip(line, out, err);
    case Command::Join:
        return JoinInputs(line, nullptr, out, err);
    default:
        // Reaching here means the command belongs to the other program, so this is raised as a
        // logic error, not a usage error.
        throw std::logic_error("this command is carried out by snipora-cut-pieces");
    }
}

} // namespace snipora
