/*
 * Runs the join command: builds a JoinRequest from the command line, reads the first input's
 * leading ID3v2 tag into it, joins the files and prints either a summary or a single error line.
 * Reading, opening and writing failures give ExitIoError, and every other kind of failure gives
 * ExitFailed.
 */
#include "cli/JoinCommand.h"

#include "cli/ExitStatus.h"
#include "cli/LeadingId3v2.h"
#include "engine/Id3v1Tag.h"
#include "engine/Join.h"
#include "engine/TimeText.h"

namespace snipora {

namespace {

using Kind = FileFailure::Kind;

JoinRequest RequestFor(const CommandLine& line) {
    JoinRequest request;
    request.inputs = line.Inputs;
    request.output = line.Output;
    if (line.Tag.Wanted())
        request.id3v1 = EncodeId3v1Tag(BuildTag(line.Tag));
    return request;
}

int ExitStatusFor(Kind kind) {
    switch (kind) {
    case Kind::ReadError:
    case Kind::SourceNotOpened:
    case Kind::WriteError:
        return ExitIoError;
    default:
        return ExitFailed;
    }
}

// Refusals of an input begin with its name already.
std::string FailureLine(const JoinRequest& request, const FileFailure& failure) {
    // Every kind not listed is prefixed with the output's name, since it concerns the file being
    // written.
    switch (failure.kind) {
    case Kind::NotMp3:
    case Kind::NoAudio:
    case Kind::StreamRefused:
    case Kind::SourceNotOpened:
        return failure.about + "; nothing written";
    default:
        return request.output + ": " + failure.Text();
    }
}

std::int64_t Ms(std::int64_t samples, std::int32_t rate) {
    // Rounds to the nearest millisecond by adding half the rate before dividing; a zero rate gives
    // 0.
    return rate == 0 ? 0 : (samples * 1000 + rate / 2) / rate;
}

void Report(const JoinRequest& request, const JoinFigures& joined, std::ostream& out) {
    const std::int64_t ms = Ms(joined.samples, joined.sampleRate);
    // The byte total includes the information frame itself.
    out << "Wrote " << request.output << ": " << request.inputs.size() << " file(s) joined, "
        << joined.infoBytes + joined.audioBytes << " bytes of audio with an information frame, "
        << joined.frames << " frames, " << joined.samples << " samples at " << joined.sampleRate
        << " Hz, " << ms << " ms (" << MsToTimeText(ms) << "); encoder delay " << joined.delay
        << ", padding " << joined.padding;
    if (joined.countsLeftOut)
        out << "; too long for the information frame's 32-bit byte count, which is left out";
    out << "\n";
}

} // namespace

int JoinInputs(const CommandLine& line, std::ostream& out, std::ostream& err) {
    JoinRequest request = RequestFor(line);
    try {
        // The tag is taken from the first input only, so inputs must not be empty here.
        request.leadingTag = ReadLeadingId3v2(request.inputs.front());
    } catch (const ReadError& error) {
        err << "snipora-cut: " << error.what() << "; nothing written\n";
        return ExitIoError;
    }
    const JoinResult result = JoinFiles(request);
    if (!result) {
        err << "snipora-cut: " << FailureLine(request, result.failure) << "\n";
        return ExitStatusFor(result.failure.kind);
    }
    Report(request, result.figures, out);
    return ExitOk;
}

} // namespace snipora
