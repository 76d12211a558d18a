/*
 * Builds the request for a cut that writes an information frame, runs it, and prints either a
 * one-line summary or the reason nothing was written. Plain frame cuts take their start and end in
 * milliseconds, checked against the parsed source's playing time. Exact cuts pass samples or
 * milliseconds through unchanged. A refusal of kind Usage becomes UsageError, while other refusals
 * and write failures yield ExitFailed.
 */
#include "cli/HeaderedCut.h"

#include "cli/ExitStatus.h"
#include "cli/UsageError.h"
#include "engine/HeaderedClip.h"
#include "engine/Id3v1Tag.h"
#include "engine/OrvoMp3.h"
#include "engine/TimeText.h"

#include <algorithm>
#include <limits>

namespace {

using snipora::CutPoint;

std::optional<CutPoint> Instant(const std::optional<std::int32_t>& ms,
                                const std::optional<std::int64_t>& samples) {
    // A sample position takes precedence when both forms were given; the bool marks the value as
    // samples.
    if (samples)
        return CutPoint{*samples, true};
    if (ms)
        return CutPoint{*ms, false};
    return std::nullopt;
}

// Frame cuts take the same milliseconds as the plain cut, the end defaulting to the playing
// time; exact cuts measure the end in the source's own samples, so its default is the end of
// the audio.
bool FrameCutTimes(const CommandLine& line, snipora::HeaderedClipRequest& request,
                   std::ostream& err) {
    TOrvoMP3 engine;
    engine.LoadFile(line.Input);
    if (!engine.Info.IsMp3) {
        err << "snipora-cut: " << line.Input << ": not an MP3 file\n";
        return false;
    }
    // A negative or absent start becomes 0.
    const std::int32_t start = std::max(line.Start.value_or(0), 0);
    // The duration is clamped to the largest int32 before narrowing, so a very long file cannot
    // wrap to a negative end.
    const std::int32_t end = line.End.value_or(static_cast<std::int32_t>(
        std::min<std::int64_t>(engine.Info.Duration, std::numeric_limits<std::int32_t>::max())));
    // With no --end given, only a start past the playing time gets here, so the message names that
    // instead.
    if (end < start)
        throw UsageError(line.End ? "--end " + std::to_string(end) + " ms is before --start " +
                                        std::to_string(start) + " ms"
                                  : "--start " + std::to_string(start) +
                                        " ms is past the playing time of " + line.Input);
    request.start = CutPoint{start, false};
    request.end = CutPoint{end, false};
    return true;
}

// To the nearest millisecond, so that a range asked for in milliseconds reads back as asked.
std::int64_t Ms(std::int64_t samples, std::int32_t rate) {
    // Adding half the rate rounds to nearest: 1152 samples at 44100 Hz gives (1152000 + 22050) /
    // 44100 = 26 ms. A zero rate yields 0 instead of a division.
    return rate == 0 ? 0 : (samples * 1000 + rate / 2) / rate;
}

void Report(const CommandLine& line, const snipora::HeaderedClipResult& clip, std::ostream& out) {
    const std::int64_t ms = Ms(clip.samples, clip.sampleRate);
    out << "Wrote " << line.Output << ": " << clip.audioBytes
        << " bytes of audio with an information frame" << (line.Tag.Wanted() ? " + ID3v1 tag" : "")
        << ", " << clip.frames << " frames, " << clip.samples << " samples at " << clip.sampleRate
        << " Hz, " << ms << " ms (" << MsToTimeText(ms) << ")";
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
    out << "\n";
}

} // namespace

int HeaderedCut(const CommandLine& line, std::ostream& out, std::ostream& err) {
    snipora::HeaderedClipRequest request;
    request.source = line.Input;
    request.output = line.Output;
    request.exact = line.Exact;
    if (line.Exact) {
        // With neither form of start, the cut starts from a default CutPoint; a missing end is
        // passed on empty.
        request.start = Instant(line.Start, line.StartSample).value_or(CutPoint{});
        request.end = Instant(line.End, line.EndSample);
    } else if (!FrameCutTimes(line, request, err)) {
        return ExitFailed;
    }
    if (line.Tag.Wanted())
        request.id3v1 = snipora::EncodeId3v1Tag(BuildTag(line.Tag));

    snipora::HeaderedClipResult clip;
    try {
        clip = snipora::WriteHeaderedClip(request);
    } catch (const snipora::CutRefused& refused) {
        if (refused.why == snipora::CutRefused::Why::Usage)
            throw UsageError("--exact: " + std::string(refused.what()));
        err << "snipora-cut: " << line.Input << ": " << refused.what() << "; nothing written\n";
        return ExitFailed;
    }
    // A failure after the cut was accepted is reported against the output file rather than the
    // input.
    if (clip.failure) {
        err << "snipora-cut: " << line.Output << ": " << clip.failure.Text() << "\n";
        return ExitFailed;
    }
    Report(line, clip, out);
    return ExitOk;
}
