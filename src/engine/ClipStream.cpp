/*
 * Writes one clip while the rest of its frames are still being chosen. The constructor writes the
 * leading tag, an information-frame placeholder and the made frames. CopyRuns copies the planned
 * runs from the source file, and Add gathers buffered frames that lie back to back into one
 * pending run. Close writes the ID3v1 tag and then overwrites the placeholder. The music CRC
 * covers made and copied frames and is kept only with an information frame.
 */
#include "engine/ClipStream.h"

#include "engine/Crc16.h"
#include "engine/XingFrame.h"

#include <cstring>
#include <limits>
#include <vector>

namespace snipora {

namespace {

std::uint32_t Fitting(std::int64_t count) {
    return static_cast<std::uint32_t>(count);
}
bool Fits(std::int64_t count) {
    return count <= std::numeric_limits<std::uint32_t>::max();
}

// The source's description of its encoding, which still holds for the frames copied; its
// loudness figures describe the whole source and are left out. A source without an extension
// gets LAME's tag format, which decoders look for by its name.
LameExtension Extension(const ClipPlan& plan, std::int64_t totalBytes, std::uint16_t musicCrc) {
    LameExtension lame;
    if (plan.source.DeclaresGap()) {
        lame = *plan.source.xing->lame;
        lame.peak = 0;
        lame.radioGain = 0;
        lame.audiophileGain = 0;
    } else {
        std::memcpy(lame.encoder.data(), "LAME", 4);
    }
    lame.delay = plan.delay;
    lame.padding = plan.padding;
    // The field has no flag of its own: zero says the length is not known.
    lame.musicLength = Fits(totalBytes) ? Fitting(totalBytes) : 0;
    lame.musicCrc = musicCrc;
    return lame;
}

// Counts that do not fit the frame's 32-bit fields are left out, never wrapped.
std::vector<std::uint8_t> InfoFrame(const ClipPlan& plan, std::int64_t infoLength,
                                    std::int64_t totalBytes, std::uint16_t musicCrc) {
    XingTag tag;
    tag.constantBitrate = plan.sameBitrate;
    if (Fits(plan.Frames()))
        tag.frames = Fitting(plan.Frames());
    if (Fits(totalBytes))
        tag.bytes = Fitting(totalBytes);
    tag.toc = plan.marks.Table(infoLength, totalBytes);
    tag.quality = plan.source.xing ? plan.source.xing->quality.value_or(0) : 0;
    tag.lame = Extension(plan, totalBytes, musicCrc);
    return BuildXingFrame(plan.firstHeader.data(), tag);
}

} // namespace

ClipStream::ClipStream(SourceFile& source, OutputStream& out, const ClipRequest& request,
                       const ClipPlan& plan)
    : source(source), out(out), request(request), withCrc(plan.infoFrame) {
    out.Write(request.leadingTag.data(), request.leadingTag.size());
    // Clip bytes and the later overwrite are measured from here, after the leading tag.
    infoOffset = out.Size();
    if (plan.infoFrame) {
        // The placeholder's length is that of a frame built from the same first header with an
        // empty tag.
        infoLength =
            static_cast<std::int64_t>(BuildXingFrame(plan.firstHeader.data(), XingTag{}).size());
        const std::vector<std::uint8_t> placeholder(static_cast<std::size_t>(infoLength));
        out.Write(placeholder.data(), placeholder.size());
    }
    for (const std::vector<std::uint8_t>& made : plan.madeFrames) {
        out.Write(made.data(), made.size());
        if (withCrc)
            musicCrc = Crc16(musicCrc, made.data(), made.size());
    }
    // A pending run points into the source's buffer, so it is written before each refill replaces
    // those bytes.
    source.BeforeRefill([this] { WriteRun(); });
}

ClipStream::~ClipStream() {
    // Removes the hook, which captures this stream.
    source.BeforeRefill({});
}

void ClipStream::CopyRuns(const ClipPlan& plan) {
    // Flushes any pending run so the planned runs follow it in order.
    WriteRun();
    const auto seen = [&](const std::uint8_t* bytes, std::size_t n) {
        musicCrc = Crc16(musicCrc, bytes, n);
    };
    for (const FrameRun& run : plan.runs)
        out.CopyFrom(source.Descriptor(), request.source, run.offset, run.length,
                     withCrc ? OutputStream::BytesSeen(seen) : OutputStream::BytesSeen());
}

void ClipStream::Add(const std::uint8_t* bytes, std::int32_t length) {
    // A frame at buffer+517 extends a run that ends at buffer+517. A frame anywhere else first
    // writes the pending run. At the start, runStart is null, so that write does nothing.
    if (bytes != runEnd)
        WriteRun();
    if (runStart == nullptr)
        runStart = bytes;
    runEnd = bytes + length;
}

void ClipStream::WriteRun() {
    if (runStart == nullptr)
        return;
    const auto n = static_cast<std::size_t>(runEnd - runStart);
    if (withCrc)
        musicCrc = Crc16(musicCrc, runStart, n);
    out.Write(runStart, n);
    runStart = runEnd = nullptr;
}

ClipFigures ClipStream::Close(const ClipPlan& plan) {
    WriteRun();
    // This counts the information frame, made frames and copied frames, and leaves out the ID3v1
    // tag.
    const std::int64_t clipBytes = out.Size() - infoOffset;
    if (request.id3v1)
        out.Write(request.id3v1->data(), request.id3v1->size());
    if (plan.infoFrame) {
        const std::vector<std::uint8_t> frame = InfoFrame(plan, infoLength, clipBytes, musicCrc);
        out.Overwrite(infoOffset, frame.data(), frame.size());
    }

    ClipFigures figures;
    figures.audioBytes = plan.audioBytes;
    figures.infoBytes = clipBytes - plan.audioBytes;
    figures.frames = plan.Frames();
    figures.ms = plan.ms;
    figures.sampleRate = plan.sampleRate;
    figures.delay = plan.delay;
    figures.padding = plan.padding;
    figures.samples = plan.samples;
    figures.startSample = plan.startSample;
    figures.madeFrames = static_cast<std::int64_t>(plan.madeFrames.size());
    figures.inStep = plan.inStep;
    figures.ffmpegLeadIn = plan.ffmpegLeadIn;
    figures.infoFrame = plan.infoFrame;
    figures.countsLeftOut = plan.infoFrame && !Fits(clipBytes);
    return figures;
}

} // namespace snipora
