/*
 * Carries out a single cut. RequestFor turns the command line into a ClipRequest holding the mode,
 * range, tags and output, and MakeClip writes the clip. On success Report prints a summary of the
 * figures. On failure ReportClipFailure names the file the failure concerns, and ExitStatusFor
 * picks the exit status. Tag notes and ID3v1 losses go to err while the request is built, before
 * MakeClip runs.
 */
#include "cli/cut/ClipCommand.h"

#include "base/StandardOutputName.h"
#include "cli/common/ClipTag.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/Failure.h"
#include "engine/Clip.h"
#include "engine/Id3v1Tag.h"
#include "engine/LeadingTag.h"
#include "engine/TimeText.h"

#include <algorithm>
#include <unistd.h>

namespace snipora {

namespace {

using Kind = FileFailure::Kind;

ClipRequest RequestFor(const CommandLine& line, std::ostream& err) {
    ClipRequest request;
    request.source = line.Input;
    // Exact takes precedence over Xing; with neither, frames are copied as they stand.
    request.mode = line.Exact  ? ClipMode::Exact
                   : line.Xing ? ClipMode::InfoFrame
                               : ClipMode::Frames;
    // Without an information frame players reckon a VBR clip's length from its first frame.
    request.infoFrameWhenVbr = request.mode == ClipMode::Frames && !line.FramesOnly;
    // --end names an instant: a negative start measures the span from the beginning too.
    request.start = line.StartPoint().value_or(CutPoint{});
    // Once the start point is read, a negative value is clamped to 0: a start of -500 cuts from
    // the file's beginning.
    request.start.value = std::max<std::int64_t>(request.start.value, 0);
    request.end = line.EndPoint();
    // The leading tag is read only with KeepTags; MakeClipTag below builds on it, empty or not.
    if (line.KeepTags)
        request.leadingTag = ReadLeadingId3v2(line.Input);
    if (line.Tag.Wanted()) {
        // ID3v1 holds 30 bytes of one code page; the ID3v2 tag holds every text as given.
        ClipTag tag = MakeClipTag(line.Tag, request.leadingTag);
        // The made tag replaces any kept one, so the clip carries one ID3v2 tag.
        request.leadingTag = std::move(tag.bytes);
        request.id3v1 = EncodeId3v1Tag(BuildTag(line.Tag));
        for (const std::string& note : tag.notes)
            ReportFailure(err, {}, note);
        for (const std::string& loss : Id3v1Losses(line.Tag))
            ReportFailure(err, {}, loss);
    }
    // "-" is called "standard output" in messages; any other name that NamesStandardOutput accepts
    // keeps its own name, though both write to STDOUT_FILENO.
    if (line.Output == "-")
        request.output = ClipOutput::Descriptor(STDOUT_FILENO, "standard output");
    else if (NamesStandardOutput(line.Output))
        request.output = ClipOutput::Descriptor(STDOUT_FILENO, line.Output);
    else
        request.output = ClipOutput::File(line.Output);
    return request;
}

// What went wrong, said of the file it concerns.
void ReportClipFailure(const CommandLine& line, const ClipRequest& request,
                       const FileFailure& failure, std::ostream& err) {
    // A refused range is reported as a usage error about the input. Every kind not listed is
    // reported against the output's name.
    switch (failure.kind) {
    case Kind::NotMp3:
        return ReportFailure(err, line.Input, "not an MP3 file");
    case Kind::RangeRefused:
        ReportUsage(err, line.Input + ": " + failure.about);
        return;
    case Kind::StreamRefused:
        return ReportFailure(err, line.Input, failure.about + "; nothing written");
    case Kind::SourceNotOpened:
        return ReportFailure(err, line.Input, ReadingReason(line.Input, failure.about));
    default:
        return ReportFailure(err, request.output.name, failure.Text());
    }
}

// To the nearest millisecond, so that a range asked for in milliseconds reads back as asked.
std::int64_t Ms(std::int64_t samples, std::int32_t rate) {
    // Example: 1152 samples at 44100 Hz gives (1152000 + 22050) / 44100 = 26, the nearest whole
    // millisecond to 26.12. A rate of 0 gives 0 instead of dividing by zero.
    return rate == 0 ? 0 : (samples * 1000 + rate / 2) / rate;
}

void Report(const CommandLine& line, const ClipRequest& request, const ClipFigures& clip,
            std::ostream& out) {
    const char* tag = line.Tag.Wanted() ? " + ID3v2 and ID3v1 tags" : "";
    out << "Wrote " << request.output.name << ": ";
    // Without an information frame, the summary gives only the audio bytes and the clip's own
    // millisecond figure.
    if (!clip.infoFrame) {
        const auto ms = static_cast<std::int64_t>(clip.ms);
        out << clip.audioBytes << " bytes of audio" << tag << ", " << ms << " ms ("
            << MsToTimeText(ms) << ")\n";
        return;
    }
    const std::int64_t ms = Ms(clip.samples, clip.sampleRate);
    // The byte count includes the information frame's own bytes along with the audio.
    out << clip.infoBytes + clip.audioBytes << " bytes of audio with an information frame" << tag
        << ", " << clip.frames << " frames, " << clip.samples << " samples at " << clip.sampleRate
        << " Hz, " << ms << " ms (" << MsToTimeText(ms) << ")";
    // Sample positions in the source are shown only for an exact cut.
    if (line.Exact)
        out << ", samples " << clip.startSample << " to " << clip.startSample + clip.samples
            << " of the source";
    out << "; encoder delay " << clip.delay << ", padding " << clip.padding;
    if (clip.madeFrames > 0)
        out << "; " << clip.madeFrames << " silent frame(s) before the copied ones";
    if (!clip.inStep)
        out << " (libmpg123 may round a few samples of it one step differently)";
    if (clip.ffmpegLeadIn > 0)
        out << "; ffmpeg 5.1 plays the " << clip.ffmpegLeadIn
            << " samples before them too: the range lies inside one frame after the clip's first";
    if (clip.countsLeftOut)
        out << "; the clip is too long for the information frame's 32-bit byte count, which is "
               "left out";
    out << "\n";
}

} // namespace

int CutClip(const CommandLine& line, std::ostream& out, std::ostream& err) {
    const ClipRequest request = RequestFor(line, err);
    const ClipResult result = MakeClip(request);
    if (!result) {
        ReportClipFailure(line, request, result.failure, err);
        // The exit status follows from the failure's kind, so a refused range and an unreadable
        // input end differently.
        return ExitStatusFor(result.failure.kind);
    }
    // The clip itself may be on standard output.
    Report(line, request, result.figures, request.output.descriptor >= 0 ? err : out);
    return ExitOk;
}

} // namespace snipora
