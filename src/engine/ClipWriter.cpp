#include "engine/ClipWriter.h"

#include "base/ReplacementFile.h"
#include "base/ScratchFile.h"
#include "engine/Crc16.h"
#include "engine/CutRefused.h"
#include "engine/XingFrame.h"

#include <cstring>
#include <limits>
#include <memory>

namespace snipora {

namespace {

using Kind = FileFailure::Kind;

// The request's output: a file replaced when the clip is complete, or a scratch file copied to
// the descriptor then, so that the information frame can still be written over its placeholder.
class Destination {
public:
    explicit Destination(const ClipOutput& output) : output(output) {}

    bool Open(FileFailure& failure) {
        if (output.descriptor >= 0)
            scratch = ScratchFile::Create(failure);
        else
            file = ReplacementFile::Create(output.name, failure);
        return scratch || file;
    }
    OutputStream& Stream() { return scratch ? scratch->Output() : file->Output(); }
    bool Finish(FileFailure& failure) {
        if (file)
            return file->Commit(failure);
        scratch->CopyTo(output.descriptor, output.name);
        return true;
    }

private:
    const ClipOutput& output;
    std::unique_ptr<ReplacementFile> file;
    std::unique_ptr<ScratchFile> scratch;
};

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

// Frames shown one by one while they lie back to back in the source's buffer, written as one
// block when the next does not follow or the buffer is about to be read over.
class ChosenRuns {
public:
    ChosenRuns(SourceFile& source, OutputStream& out, std::uint16_t& musicCrc, bool withCrc)
        : source(source), out(out), musicCrc(musicCrc), withCrc(withCrc) {
        source.BeforeRefill([this] { Write(); });
    }
    ~ChosenRuns() { source.BeforeRefill({}); }
    ChosenRuns(const ChosenRuns&) = delete;
    ChosenRuns& operator=(const ChosenRuns&) = delete;

    void Add(const std::uint8_t* bytes, std::int32_t length) {
        if (bytes != runEnd)
            Write();
        if (runStart == nullptr)
            runStart = bytes;
        runEnd = bytes + length;
    }
    void Write() {
        if (runStart == nullptr)
            return;
        const auto n = static_cast<std::size_t>(runEnd - runStart);
        if (withCrc)
            musicCrc = Crc16(musicCrc, runStart, n);
        out.Write(runStart, n);
        runStart = runEnd = nullptr;
    }

private:
    SourceFile& source;
    OutputStream& out;
    std::uint16_t& musicCrc;
    bool withCrc;
    const std::uint8_t* runStart = nullptr;
    const std::uint8_t* runEnd = nullptr;
};

ClipResult Write(SourceFile& source, ClipPlan& plan, const ClipRequest& request) {
    ClipResult result;
    Destination destination(request.output);
    if (!destination.Open(result.failure))
        return result;
    result.figures = WritePlanTo(source, plan, request, destination.Stream());
    if (!destination.Finish(result.failure))
        return {result.failure, {}};
    return result;
}

} // namespace

ClipFigures WritePlanTo(SourceFile& source, ClipPlan& plan, const ClipRequest& request,
                        OutputStream& out) {
    out.Write(request.leadingTag.data(), request.leadingTag.size());

    const std::int64_t infoOffset = out.Size();
    std::int64_t infoLength = 0;
    if (plan.infoFrame) {
        infoLength =
            static_cast<std::int64_t>(BuildXingFrame(plan.firstHeader.data(), XingTag{}).size());
        const std::vector<std::uint8_t> placeholder(static_cast<std::size_t>(infoLength));
        out.Write(placeholder.data(), placeholder.size());
    }
    std::uint16_t musicCrc = 0;
    for (const std::vector<std::uint8_t>& made : plan.madeFrames) {
        out.Write(made.data(), made.size());
        musicCrc = Crc16(musicCrc, made.data(), made.size());
    }
    const auto seen = [&](const std::uint8_t* bytes, std::size_t n) {
        musicCrc = Crc16(musicCrc, bytes, n);
    };
    for (const FrameRun& run : plan.runs)
        out.CopyFrom(source.Descriptor(), request.source, run.offset, run.length,
                     plan.infoFrame ? OutputStream::BytesSeen(seen) : OutputStream::BytesSeen());
    if (plan.rest) {
        ChosenRuns runs(source, out, musicCrc, plan.infoFrame);
        const std::shared_ptr<RestOfWalk> rest = std::move(plan.rest);
        rest->Finish(
            plan, [&](const std::uint8_t* bytes, std::int32_t length) { runs.Add(bytes, length); });
        runs.Write();
    }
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

ClipResult WritePlannedClip(SourceFile& source, ClipPlan& plan, const ClipRequest& request) {
    try {
        return Write(source, plan, request);
    } catch (const CutRefused& refused) {
        return {RefusalOf(refused), {}};
    } catch (const WriteError& error) {
        return {{Kind::WriteError, error.code().value(), {}}, {}};
    } catch (const std::system_error& error) {
        return {{Kind::ReadError, error.code().value(), request.source}, {}};
    }
}

} // namespace snipora
