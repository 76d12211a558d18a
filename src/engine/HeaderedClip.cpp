#include "engine/HeaderedClip.h"

#include "base/ReplacementFile.h"
#include "engine/CheckedFrames.h"
#include "engine/Crc16.h"
#include "engine/FrameWalker.h"
#include "engine/ReservoirFrame.h"
#include "engine/StreamLayout.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace snipora {

namespace {

// The frames of the clip as they are written, and what its information frame says of them.
class ClipFrames {
public:
    explicit ClipFrames(ReplacementFile& output) : output(output) {}

    // The information frame takes the header of the first copied frame.
    void Begin(const std::uint8_t* header) {
        if (begun)
            return;
        begun = true;
        std::memcpy(firstHeader.data(), header, 4);
        const FrameInfo frame = *ReadFrameHeader(header);
        samplesPerFrame = frame.samplesPerFrame;
        sampleRate = frame.sampleRate;
        infoLength = static_cast<std::int64_t>(BuildXingFrame(header, XingTag{}).size());
        const std::vector<std::uint8_t> placeholder(static_cast<std::size_t>(infoLength));
        output.Output().Write(placeholder.data(), placeholder.size());
    }

    void Add(const std::uint8_t* bytes, const FrameInfo& frame) {
        Begin(bytes);
        if (copied++ == 0)
            bitrate = frame.bitrate;
        sameBitrate = sameBitrate && frame.bitrate == bitrate;
        Write(bytes, frame.length);
    }

    // A frame of the clip's own making, which does not count for "Xing" or "Info".
    void AddMadeFrame(const std::vector<std::uint8_t>& bytes) {
        Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }

    std::int64_t Count() const { return static_cast<std::int64_t>(frameEnds.size()); }
    std::int32_t SampleRate() const { return sampleRate; }
    std::int64_t Samples() const { return Count() * samplesPerFrame; }
    std::int64_t TotalBytes() const { return infoLength + audioBytes; }

    // Goes back to the start and puts the information frame in the placeholder's place.
    void WriteInfoFrame(const GaplessInfo& source, std::int32_t delay, std::int32_t padding) {
        if (frameEnds.empty())
            return;
        XingTag tag;
        tag.constantBitrate = sameBitrate;
        tag.frames = static_cast<std::uint32_t>(Count());
        tag.bytes = static_cast<std::uint32_t>(TotalBytes());
        tag.toc = SeekTable();
        tag.quality = source.xing ? source.xing->quality.value_or(0) : 0;
        tag.lame = Extension(source, delay, padding);
        const std::vector<std::uint8_t> frame = BuildXingFrame(firstHeader.data(), tag);
        output.Overwrite(0, frame.data(), frame.size());
    }

private:
    void Write(const std::uint8_t* bytes, std::int32_t length) {
        output.Output().Write(bytes, static_cast<std::size_t>(length));
        musicCrc = Crc16(musicCrc, bytes, static_cast<std::size_t>(length));
        audioBytes += length;
        frameEnds.push_back(static_cast<std::uint32_t>(infoLength + audioBytes));
    }

    // Where each percent of the playing time begins, in 256ths of the clip's bytes.
    std::array<std::uint8_t, 100> SeekTable() const {
        std::array<std::uint8_t, 100> toc{};
        const double total = static_cast<double>(TotalBytes());
        for (std::size_t i = 0; i < toc.size(); ++i) {
            const auto frame =
                static_cast<std::size_t>(Count() * static_cast<std::int64_t>(i) / 100);
            const double at = frame == 0 ? static_cast<double>(infoLength) : frameEnds[frame - 1];
            toc[i] = static_cast<std::uint8_t>(std::min(255.0, 256.0 * at / total));
        }
        return toc;
    }

    // The source's description of its encoding, which still holds for the frames copied;
    // its loudness figures describe the whole source and are left out. A source without an
    // extension gets LAME's tag format, which decoders look for by its name.
    LameExtension Extension(const GaplessInfo& source, std::int32_t delay,
                            std::int32_t padding) const {
        LameExtension lame;
        if (source.DeclaresGap()) {
            lame = *source.xing->lame;
            lame.peak = 0;
            lame.radioGain = 0;
            lame.audiophileGain = 0;
        } else {
            std::memcpy(lame.encoder.data(), "LAME", 4);
        }
        lame.delay = delay;
        lame.padding = padding;
        lame.musicLength = static_cast<std::uint32_t>(TotalBytes());
        lame.musicCrc = musicCrc;
        return lame;
    }

    ReplacementFile& output;
    bool begun = false;
    std::int64_t copied = 0;
    std::array<std::uint8_t, 4> firstHeader{};
    std::int32_t bitrate = 0;
    std::int32_t samplesPerFrame = 0;
    std::int32_t sampleRate = 0;
    bool sameBitrate = true;
    std::int64_t infoLength = 0;
    std::int64_t audioBytes = 0;
    std::uint16_t musicCrc = 0;
    std::vector<std::uint32_t> frameEnds; // from the start of the information frame
};

struct Source {
    std::unique_ptr<SourceFile> file;
    std::int64_t firstFrame = 0;
    std::int64_t audioEnd = 0;
    GaplessInfo gap;
};

// The frames the window's writer copies for the same milliseconds; the clip declares the
// source's delay when it begins with the source's first frame and its padding when it ends
// with its last, and otherwise only the decoder's own delay, so that decoders play every
// sample its frames hold.
void CopyFrameCut(const HeaderedClipRequest& request, Source& source, ClipFrames& clip,
                  HeaderedClipResult& result) {
    const std::int64_t start = std::max<std::int64_t>(request.start.value, 0);
    const std::int64_t end = request.end ? request.end->value : start;
    FrameWalker walk(*source.file, source.firstFrame, source.audioEnd);
    bool fromFirstFrame = true;
    double total = 0.0;
    while (!walk.AtEnd() && static_cast<double>(start) > total) {
        const StreamUnit unit = walk.StepFrame();
        fromFirstFrame = fromFirstFrame && unit.length == 0;
        total += unit.duration;
    }
    const double span = static_cast<double>(end - start);
    total = 0.0;
    while (!walk.AtEnd() && span > total) {
        const StreamUnit unit = walk.StepFrame();
        if (unit.length == 0)
            continue;
        clip.Add(unit.bytes, *ReadFrameHeader(unit.bytes));
        total += unit.duration;
    }
    bool toLastFrame = true;
    while (toLastFrame && !walk.AtEnd())
        toLastFrame = walk.StepFrame().length == 0;

    const bool declared = source.gap.DeclaresGap();
    result.delay = fromFirstFrame && declared ? source.gap.Delay() : 0;
    result.padding = toLastFrame && declared ? source.gap.Padding() : DecoderDelay;
    result.samples = std::max<std::int64_t>(clip.Samples() - result.delay - result.padding, 0);
}

void CopyExactCut(const HeaderedClipRequest& request, Source& source, ClipFrames& clip,
                  HeaderedClipResult& result) {
    const ExactPlan plan = PlanExactCut(*source.file, source.firstFrame, source.audioEnd,
                                        source.gap, request.start, request.end);
    CheckedFrames frames(*source.file, plan.firstOffset, source.audioEnd);
    for (std::int64_t i = 0; i < plan.frameCount; ++i) {
        const std::optional<CheckedFrame> frame = frames.Next();
        if (!frame)
            break;
        if (i == 0 && plan.madeFrames > 0) {
            clip.Begin(frame->bytes);
            for (std::int64_t made = 1; made < plan.madeFrames; ++made)
                clip.AddMadeFrame(BuildReservoirFrame(frame->bytes, {}));
            clip.AddMadeFrame(BuildReservoirFrame(frame->bytes, plan.reservoir));
        }
        clip.Add(frame->bytes, frame->info);
    }
    // The decoded samples of the clip, counted from its first frame.
    const std::int64_t clipStart = (plan.firstFrame - plan.madeFrames) * plan.samplesPerFrame;
    const std::int64_t endInClip =
        std::min(plan.endSample + plan.sourceOffset - clipStart, clip.Samples());
    const std::int64_t startInClip = plan.delay + DecoderDelay;
    if (endInClip <= startInClip)
        throw CutRefused(CutRefused::Why::Usage, "the range holds no sample of the audio");
    result.delay = plan.delay;
    result.padding = static_cast<std::int32_t>(clip.Samples() + DecoderDelay - endInClip);
    result.samples = endInClip - startInClip;
    result.startSample = plan.startSample;
    result.madeFrames = plan.madeFrames;
    result.inStep = plan.inStep;
    result.ffmpegLeadIn = plan.ffmpegLeadIn;
}

} // namespace

HeaderedClipResult WriteHeaderedClip(const HeaderedClipRequest& request) {
    HeaderedClipResult result;
    Source source;
    source.file = std::make_unique<SourceFile>(request.source);
    const StreamStart start = FindFirstFrame(*source.file);
    if (!start.isMp3)
        throw CutRefused(CutRefused::Why::Stream, "not an MP3 file");
    source.firstFrame = start.FirstFrame();
    source.audioEnd = AudioEnd(source.file->Size(), FindTrailingTags(*source.file));
    source.gap = ReadGaplessInfo(*source.file, source.firstFrame);
    if (source.file->IsFile(request.output)) {
        result.failure.kind = FileFailure::Kind::SameFile;
        return result;
    }
    const auto output = ReplacementFile::Create(request.output, result.failure);
    if (!output)
        return result;

    ClipFrames clip(*output);
    if (request.exact)
        CopyExactCut(request, source, clip, result);
    else
        CopyFrameCut(request, source, clip, result);
    if (request.id3v1)
        output->Output().Write(request.id3v1->data(), request.id3v1->size());
    clip.WriteInfoFrame(source.gap, result.delay, result.padding);
    result.frames = clip.Count();
    result.audioBytes = clip.Count() == 0 ? 0 : clip.TotalBytes();
    result.sampleRate = clip.SampleRate();
    output->Commit(result.failure);
    return result;
}

} // namespace snipora
