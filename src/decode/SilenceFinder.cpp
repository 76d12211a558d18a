#include "decode/SilenceFinder.h"

#include "decode/LevelDecoder.h"
#include "decode/QuietStretches.h"
#include "engine/FrameIndex.h"
#include "engine/GaplessInfo.h"
#include "engine/StreamLayout.h"
#include "engine/XingFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace snipora {

namespace {

// The quick pass may measure a block a little quieter than it is (the half-rate synthesis
// drops some of the treble); this much headroom keeps every real pause among its candidates.
constexpr double QuickHeadroomDb = 3.0;

constexpr std::int64_t Unbounded = std::numeric_limits<std::int64_t>::max() / 4;

double Power(double db) {
    return std::pow(10.0, db / 10.0);
}

double Decibels(double power) {
    return power > 0.0 ? 10.0 * std::log10(power) : -std::numeric_limits<double>::infinity();
}

struct Span {
    std::int64_t begin = 0;
    std::int64_t end = 0;
};

struct Stream {
    std::int64_t firstFrame = 0;
    std::int64_t audioEnd = 0;
    std::int32_t rate = 0;
    std::int64_t samplesPerFrame = 0;
};

// Walks every audio frame, counting samples from the first one at the first frame's rate, and
// hands each frame's block powers to the stretches: measured inside the spans, loud outside.
// Returns the samples of all the frames walked.
std::int64_t Measure(SourceFile& source, const Stream& stream, const std::vector<Span>& spans,
                     LevelDecoder::Detail detail, QuietStretches& stretches,
                     const SilenceOptions& options) {
    LevelDecoder decoder(detail, stream.rate);
    FrameWalker walk(source, stream.firstFrame, stream.audioEnd);
    Preroll preroll;
    auto span = spans.begin();
    bool live = false;
    std::int64_t position = 0;
    LevelDecoder::Powers powers{};
    std::int64_t walked = 0;
    for (auto frame = NextAudioFrame(walk); frame; frame = NextAudioFrame(walk)) {
        if (options.progress && ++walked % 64 == 0)
            options.progress(frame->offset, source.Size());
        const std::int64_t samples = frame->sampleRate == stream.rate
                                         ? frame->samples
                                         : std::llround(static_cast<double>(frame->samples) *
                                                        stream.rate / frame->sampleRate);
        const std::int64_t next = position + samples;
        while (span != spans.end() && span->end <= position)
            ++span;
        const bool wanted = span != spans.end() && span->begin < next;
        if (wanted && !live) {
            // Decoding starts ahead of the span, so the span's first frames decode whole.
            decoder.Restart();
            for (const AudioFrame& lead : preroll.Needed())
                decoder.Measure(source.Bytes(lead.offset, static_cast<std::size_t>(lead.length)),
                                static_cast<std::size_t>(lead.length), lead.samples, powers);
        }
        live = wanted;
        if (wanted &&
            decoder.Measure(source.Bytes(frame->offset, static_cast<std::size_t>(frame->length)),
                            static_cast<std::size_t>(frame->length), frame->samples, powers)) {
            for (int i = 0; i < LevelDecoder::BlocksPerFrame; ++i) {
                const std::int64_t begin = position + samples * i / LevelDecoder::BlocksPerFrame;
                const std::int64_t end =
                    position + samples * (i + 1) / LevelDecoder::BlocksPerFrame;
                stretches.Add(begin, end - begin, powers[static_cast<std::size_t>(i)]);
            }
        } else {
            stretches.Add(position, samples, std::numeric_limits<double>::quiet_NaN());
        }
        preroll.Passed(*frame);
        position = next;
        if (span == spans.end() && detail == LevelDecoder::Detail::Exact)
            break;
    }
    return position;
}

// The candidates widened by a frame on either side, so that the exact pass sees the whole of
// every pause however the quick pass placed its edges; overlapping ones joined.
std::vector<Span> Widen(const std::vector<QuietStretch>& candidates, std::int64_t margin) {
    std::vector<Span> spans;
    for (const QuietStretch& candidate : candidates) {
        const Span span{candidate.start - margin, candidate.end + margin};
        if (!spans.empty() && span.begin <= spans.back().end)
            spans.back().end = span.end;
        else
            spans.push_back(span);
    }
    return spans;
}

} // namespace

SilenceScan FindSilences(const std::string& fileName, CutPoint start, std::optional<CutPoint> end,
                         const SilenceOptions& options) {
    SourceFile source(fileName);
    const StreamLayout layout = DescribeStream(source);
    if (!layout.IsMp3())
        throw SilenceSearchRefused(SilenceSearchRefused::Why::NotMp3, "not an MP3 file");
    Stream stream{layout.FirstFrame(), layout.audioEnd};
    {
        FrameWalker walk(source, stream.firstFrame, stream.audioEnd);
        const std::optional<AudioFrame> first = NextAudioFrame(walk);
        if (!first)
            throw SilenceSearchRefused(SilenceSearchRefused::Why::NotMp3,
                                       "not an MP3 file: it holds no audio frame");
        stream.rate = first->sampleRate;
        stream.samplesPerFrame = first->samples;
    }
    const GaplessInfo& gap = layout.gapless;
    // Where the gapless timeline starts in the decoded frames, as for --exact.
    const std::int64_t offset = gap.DeclaresGap() ? gap.Delay() + DecoderDelay : 0;

    SilenceScan scan;
    scan.sampleRate = stream.rate;
    scan.startSample = std::max<std::int64_t>(start.ToSample(stream.rate), 0);
    const std::int64_t askedEnd = end ? end->ToSample(stream.rate) : Unbounded;
    if (askedEnd <= scan.startSample)
        throw SilenceSearchRefused(
            SilenceSearchRefused::Why::Range,
            "the range is empty: it ends at sample " + std::to_string(askedEnd) +
                ", not after its start at sample " + std::to_string(scan.startSample));
    const std::int64_t from = scan.startSample + offset;
    const std::int64_t to = std::min(askedEnd, Unbounded) + offset;
    const std::int64_t minSamples = std::max<std::int64_t>(options.minMs, 0) * stream.rate / 1000;

    QuietStretches quick(Power(options.thresholdDb + QuickHeadroomDb), from, to);
    const std::int64_t decoded =
        Measure(source, stream, {{from, to}}, LevelDecoder::Detail::Quick, quick, options);
    const std::int64_t audioEnd =
        gap.DeclaresGap() ? std::min(decoded - gap.Padding() + DecoderDelay, decoded) : decoded;
    if (audioEnd <= from)
        throw SilenceSearchRefused(SilenceSearchRefused::Why::Range,
                                   "--start lies past the end of the audio");
    scan.endSample = std::min(to, audioEnd) - offset;

    const std::vector<QuietStretch> candidates =
        quick.Finish(audioEnd, std::max<std::int64_t>(minSamples - stream.samplesPerFrame, 1));
    QuietStretches exact(Power(options.thresholdDb), from, std::min(to, audioEnd));
    // The exact pass measures only the candidates, a short while after the quick pass's whole.
    Measure(source, stream, Widen(candidates, stream.samplesPerFrame), LevelDecoder::Detail::Exact,
            exact, {});
    // A block that holds the sound's edge measures loud, so a pause is measured up to a block
    // short at either end: one exactly as long as the minimum must still count.
    const std::int64_t blocks = 2 * stream.samplesPerFrame / LevelDecoder::BlocksPerFrame;
    for (const QuietStretch& stretch :
         exact.Finish(audioEnd, std::max<std::int64_t>(minSamples - blocks, 1)))
        scan.pauses.push_back(
            {stretch.start - offset, stretch.end - offset, Decibels(stretch.meanPower)});
    return scan;
}

} // namespace snipora
