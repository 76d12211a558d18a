#include "cli/Commands.h"

#include "cli/ExitStatus.h"
#include "cli/HeaderedCut.h"
#include "cli/InfoReport.h"
#include "cli/TimeArg.h"
#include "cli/UntimedPlayer.h"
#include "cli/UsageError.h"
#include "engine/OrvoMp3.h"
#include "engine/TimeText.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unistd.h>

namespace {

// Says so on err when the file is not an MP3 file.
bool IsMp3(const TMp3DataInfo& info, std::ostream& err) {
    if (!info.IsMp3)
        err << "snipora-cut: " << info.FileName << ": not an MP3 file\n";
    return info.IsMp3;
}

int Info(const CommandLine& line, std::ostream& out, std::ostream& err) {
    TOrvoMP3 engine;
    engine.LoadFile(line.Input);
    const snipora::GaplessInfo gap = ReadGaplessInfo(engine.Info);
    out << (line.Json ? InfoToJson(engine.Info, gap) + "\n" : InfoToText(engine.Info, gap));
    return IsMp3(engine.Info, err) ? ExitOk : ExitFailed;
}

std::int32_t EndTime(const CommandLine& line, const TMp3DataInfo& info, std::int32_t start) {
    std::int32_t end = line.End.value_or(static_cast<std::int32_t>(
        std::min<std::int64_t>(info.Duration, std::numeric_limits<std::int32_t>::max())));
    if (end >= start)
        return end;
    if (line.End)
        throw UsageError("--end " + std::to_string(end) + " ms is before --start " +
                         std::to_string(start) + " ms");
    throw UsageError("--start " + std::to_string(start) + " ms is past the playing time of " +
                     line.Input + " (" + std::to_string(info.Duration) + " ms)");
}

// The playing time serves only as the default end and in the message for a start past it.
std::unique_ptr<TOrvoMP3> EngineFor(const CommandLine& line) {
    if (line.Start && line.End)
        return std::make_unique<TOrvoMP3>(std::make_unique<UntimedPlayer>());
    return std::make_unique<TOrvoMP3>();
}

int Cut(const CommandLine& line, std::ostream& out, std::ostream& err) {
    if (line.Xing)
        return HeaderedCut(line, out, err);
    const auto engine = EngineFor(line);
    engine->LoadFile(line.Input);
    if (!IsMp3(engine->Info, err))
        return ExitFailed;
    // The engine would take a negative start as the beginning but still measure the span
    // from it; --end names an instant, so the span starts at the beginning too.
    std::int32_t start = std::max(line.Start.value_or(0), 0);
    std::int32_t end = EndTime(line, engine->Info, start);
    std::int64_t bytes = 0;
    std::int64_t clipMs = 0;
    const bool toStdout = line.Output == "-";
    const std::string output = toStdout ? "standard output" : line.Output;
    snipora::ClipOptions options;
    // A script must not take a file without audio for a clip.
    options.audioRequired = true;
    if (toStdout)
        options.descriptor = STDOUT_FILENO;
    if (!engine->SaveClip(start, end, output, BuildTag(line.Tag), bytes, clipMs, options)) {
        err << "snipora-cut: " << output << ": " << engine->LastSaveFailure().Text() << "\n";
        return ExitFailed;
    }
    // The clip itself may be on standard output.
    (toStdout ? err : out) << "Wrote " << output << ": " << bytes << " bytes of audio"
                           << (line.Tag.Wanted() ? " + ID3v1 tag" : "") << ", " << clipMs << " ms ("
                           << MsToTimeText(clipMs) << ")\n";
    return ExitOk;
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
            return Cut(line, out, err);
        }
    } catch (const UsageError&) {
        throw;
    } catch (const std::exception& error) {
        std::string files =
            line.What == CommandLine::Action::Cut
                ? line.Input + " -> " + (line.Output == "-" ? "standard output" : line.Output)
                : line.Input;
        err << "snipora-cut: " << files << ": " << error.what() << "\n";
        return ExitIoError;
    }
    return ExitUsage;
}
