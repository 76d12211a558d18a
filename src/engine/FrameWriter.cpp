/*
 * Writes one clip in a fixed order: the leading tag, a zero placeholder as long as the information
 * frame, the frames the chooser made, then every chosen frame. Runs gathers chosen frames that sit
 * back to back in the source's buffer so each stretch goes out in one write. The chooser is driven
 * through Head, Next and Finish, in that order, and fills a ClipTally; the tally later builds the
 * information frame and the returned figures. Every source pointer carries the refill count it was
 * taken under and is read again through Valid once the buffer has moved on. The information frame
 * is written last, over its placeholder, once byte counts, seek marks and the audio CRC are known;
 * TallyClip does the same choosing without writing anything.
 */
#include "engine/FrameWriter.h"

#include "engine/Crc16.h"
#include "engine/XingFrame.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

namespace snipora {

namespace {

// Only truncates to 32 bits: each caller in this file tests Fits first, so the value is not
// wrapped here.
std::uint32_t Fitting(std::int64_t count) {
    return static_cast<std::uint32_t>(count);
}
bool Fits(std::int64_t count) {
    return count <= std::numeric_limits<std::uint32_t>::max();
}

// The source's description of its encoding, which still holds for the frames copied; its
// loudness figures describe the whole source and are left out. A source without an extension
// gets LAME's tag format, which decoders look for by its name.
LameExtension Extension(const ClipTally& clip, std::int64_t totalBytes, std::uint16_t musicCrc) {
    LameExtension lame;
    if (clip.source.DeclaresGap()) {
        lame = *clip.source.xing->lame;
        lame.peak = 0;
        lame.radioGain = 0;
        lame.audiophileGain = 0;
    } else {
        std::memcpy(lame.encoder.data(), "LAME", 4);
    }
    // Delay and padding are the clip's own, from the tally, and replace whatever the copied
    // extension held.
    lame.delay = clip.delay;
    lame.padding = clip.padding;
    // The field has no flag of its own: zero says the length is not known.
    lame.musicLength = Fits(totalBytes) ? Fitting(totalBytes) : 0;
    // The CRC-16 that Runs kept over every byte written after the placeholder, made frames
    // included.
    lame.musicCrc = musicCrc;
    return lame;
}

// Counts that do not fit the frame's 32-bit fields are left out, never wrapped.
std::vector<std::uint8_t> InfoFrame(const ClipTally& clip, std::int64_t infoLength,
                                    std::int64_t totalBytes, std::uint16_t musicCrc) {
    XingTag tag;
    tag.constantBitrate = clip.sameBitrate;
    if (Fits(clip.Frames()))
        tag.frames = Fitting(clip.Frames());
    if (Fits(totalBytes))
        tag.bytes = Fitting(totalBytes);
    // totalBytes runs from the information frame's first byte to the end of the last frame; the
    // ID3v1 tag is not part of it.
    tag.toc = clip.marks.Table(infoLength, totalBytes);
    tag.quality = clip.source.xing ? clip.source.xing->quality.value_or(0) : 0;
    tag.lame = Extension(clip, totalBytes, musicCrc);
    // Built on the first frame's header, as the placeholder in WriteClip was, so the overwrite
    // lands on the placeholder's bytes.
    return BuildXingFrame(clip.firstHeader.data(), tag);
}

// Bytes the source handed out before it refilled twice are gone: they are asked for again.
const std::uint8_t* Valid(SourceFile& source, const std::uint8_t* bytes, std::int64_t offset,
                          std::size_t length, std::int64_t refill) {
    // A pointer taken at refill 5 is still used at refill 6, but at refill 7 its bytes are read
    // again from the file at the same offset.
    if (source.Refills() - refill <= 1)
        return bytes;
    const std::uint8_t* again = source.Bytes(offset, length);
    // Null means the source cannot supply those bytes again; the error stops the write rather than
    // sending out a short frame.
    if (again == nullptr)
        throw std::system_error(ENODATA, std::generic_category(), "Cannot read the source");
    return again;
}

// Frames that lie back to back in the source's buffer, written with one call when the next
// frame does not follow them there.
class Runs {
public:
    Runs(SourceFile& source, OutputStream& out, bool withCrc)
        : source(source), out(out), withCrc(withCrc) {}

    // Every byte after the placeholder goes through here, so the CRC covers made and copied frames
    // in the order they were written. It is kept only when an information frame will carry it.
    void Write(const std::uint8_t* bytes, std::size_t n) {
        if (withCrc)
            crc = Crc16(crc, bytes, n);
        out.Write(bytes, n);
    }

    // The frame's bytes, valid now.
    const std::uint8_t* Add(ChosenFrame frame) {
        const auto n = static_cast<std::size_t>(frame.header.length);
        // A frame with bytes of its own cannot join a run, so the pending run goes out first and
        // output order matches frame order.
        if (frame.offset == NotFromSource) {
            Flush();
            Write(frame.bytes, n);
            return frame.bytes;
        }
        // A frame joins the run only when it follows the run in memory, in the file and under the
        // same refill. For example, a 417-byte run at offset 1000 takes a frame at offset 1417
        // whose pointer is start + 417.
        const bool follows = start != nullptr && frame.bytes == start + length &&
                             frame.offset == offset + static_cast<std::int64_t>(length) &&
                             frame.refill == refill;
        if (!follows)
            Flush();
        const std::uint8_t* bytes = Valid(source, frame.bytes, frame.offset, n, frame.refill);
        if (start == nullptr) {
            start = bytes;
            offset = frame.offset;
            // When Valid read the frame again, the new pointer belongs to the current refill, so
            // the run records that count instead of the frame's.
            refill = bytes == frame.bytes ? frame.refill : source.Refills();
        }
        // Nothing is written until Flush; the pointer returned is the one the caller may read now.
        length += n;
        return bytes;
    }

    void Flush() {
        if (start == nullptr)
            return;
        // Refills may have happened since the run's first frame was added, so the whole run is
        // checked again and, if stale, read back from the file in one piece.
        Write(Valid(source, start, offset, length, refill), length);
        start = nullptr;
        length = 0;
    }

    std::uint16_t Crc() const { return crc; }

private:
    SourceFile& source;
    OutputStream& out;
    bool withCrc;
    std::uint16_t crc = 0;
    // Null while no run is pending.
    const std::uint8_t* start = nullptr;
    std::int64_t offset = 0;
    std::size_t length = 0;
    std::int64_t refill = 0;
};

ClipFigures FiguresOf(const ClipTally& clip, std::int64_t clipBytes) {
    ClipFigures figures;
    figures.audioBytes = clip.audioBytes;
    figures.infoBytes = clipBytes - clip.audioBytes;
    figures.frames = clip.Frames();
    figures.copiedFrames = clip.copiedFrames;
    figures.samplesPerFrame = clip.samplesPerFrame;
    figures.ms = clip.ms;
    figures.sampleRate = clip.sampleRate;
    figures.delay = clip.delay;
    figures.padding = clip.padding;
    figures.samples = clip.samples;
    figures.startSample = clip.startSample;
    figures.madeFrames = clip.madeFrames;
    figures.inStep = clip.inStep;
    figures.ffmpegLeadIn = clip.ffmpegLeadIn;
    figures.infoFrame = clip.infoFrame;
    // Only the byte total is tested here, against the same 32-bit bound InfoFrame uses.
    figures.countsLeftOut = clip.infoFrame && !Fits(clipBytes);
    return figures;
}

} // namespace

ClipFigures WriteClip(SourceFile& source, FrameChooser& chooser, std::optional<ChosenFrame> first,
                      const ClipTags& tags, const GaplessInfo& gapless, OutputStream& out) {
    ClipTally clip;
    clip.source = gapless;
    // The first frame may have waited while the source read on, and a head may look ahead.
    const auto keepValid = [&](ChosenFrame& frame) {
        if (frame.offset == NotFromSource)
            return;
        const std::uint8_t* bytes =
            Valid(source, frame.bytes, frame.offset, static_cast<std::size_t>(frame.header.length),
                  frame.refill);
        // The re-read frame is stamped with the current refill, so later checks count refills from
        // now.
        if (bytes != frame.bytes)
            frame = {frame.offset, bytes, frame.header, source.Refills()};
    };
    ClipHead head;
    if (first) {
        keepValid(*first);
        head = chooser.Head(*first);
        keepValid(*first);
    }
    clip.infoFrame = head.infoFrame;
    // The CRC is kept only when an information frame will carry it.
    Runs runs(source, out, clip.infoFrame);
    out.Write(tags.leading.data(), tags.leading.size());
    // The information frame goes right after the leading tag, and clipBytes is measured from here.
    const std::int64_t infoOffset = out.Size();
    std::int64_t infoLength = 0;
    if (clip.infoFrame) {
        // The placeholder's size comes from building an empty tag on the first frame.
        infoLength = static_cast<std::int64_t>(BuildXingFrame(first->bytes, XingTag{}).size());
        const std::vector<std::uint8_t> placeholder(static_cast<std::size_t>(infoLength));
        out.Write(placeholder.data(), placeholder.size());
    }
    // Made frames go through runs, ahead of the copied ones, so they enter the CRC; Made counts
    // them in the tally.
    for (const std::vector<std::uint8_t>& made : head.madeFrames) {
        clip.Made(made.size());
        runs.Write(made.data(), made.size());
    }
    // The loop starts with first and pulls from Next until it gives none; each Add may write out
    // the run before it.
    for (std::optional<ChosenFrame> frame = first; frame; frame = chooser.Next())
        clip.Copied(runs.Add(*frame), frame->header);
    // The last run must be out before the size is read, or clipBytes would miss it.
    runs.Flush();
    // With no frame at all, only the tags are written and the chooser is left alone.
    if (first)
        chooser.Finish(clip);

    // Measured before the ID3v1 tag, so the information frame's counts and seek table cover only
    // itself and the audio.
    const std::int64_t clipBytes = out.Size() - infoOffset;
    if (tags.id3v1)
        out.Write(tags.id3v1->data(), tags.id3v1->size());
    if (clip.infoFrame) {
        const std::vector<std::uint8_t> frame = InfoFrame(clip, infoLength, clipBytes, runs.Crc());
        // Written last, because its counts, seek marks and CRC need every frame to have been
        // written.
        out.Overwrite(infoOffset, frame.data(), frame.size());
    }
    return FiguresOf(clip, clipBytes);
}

ClipFigures TallyClip(FrameChooser& chooser, std::optional<ChosenFrame> first,
                      const GaplessInfo& gapless) {
    ClipTally clip;
    clip.source = gapless;
    // With no frame, Head and Finish are never called and the figures stay at zero.
    if (!first)
        return FiguresOf(clip, 0);
    const ClipHead head = chooser.Head(*first);
    clip.infoFrame = head.infoFrame;
    std::int64_t bytes = 0;
    for (const std::vector<std::uint8_t>& made : head.madeFrames) {
        clip.Made(made.size());
        bytes += static_cast<std::int64_t>(made.size());
    }
    for (std::optional<ChosenFrame> frame = first; frame; frame = chooser.Next())
        clip.Copied(frame->bytes, frame->header);
    chooser.Finish(clip);
    return FiguresOf(clip, bytes + clip.audioBytes);
}

} // namespace snipora
