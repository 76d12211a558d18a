/*
 * Writes the joined file: the leading tag, a placeholder information frame, each input's frames in
 * turn, then the optional ID3v1 block. Once every frame is counted, the real information frame
 * overwrites the placeholder, and a final tag may overwrite the leading one. JoinedFrames carries
 * the running counts, bitrate check, seek marks and CRC across inputs. Input problems travel as
 * InputRefused and write problems as WriteError; both become a failure in the result, and the
 * replacement file is committed only after Write returns.
 */
#include "engine/Join.h"

#include "base/ReplacementFile.h"
#include "engine/Crc16.h"
#include "engine/FrameWalker.h"
#include "engine/GaplessInfo.h"
#include "engine/JoinStreams.h"
#include "engine/SeekMarks.h"
#include "engine/SourceFile.h"
#include "engine/StreamLayout.h"
#include "engine/XingFrame.h"

#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

namespace snipora {

namespace {

using Kind = FileFailure::Kind;

// A refusal that names the input it concerns.
struct InputRefused {
    FileFailure failure;
};

// The information frame stores counts in 32 bits: 4294967295 fits, 4294967296 does not.
bool Fits(std::int64_t count) {
    return count <= std::numeric_limits<std::uint32_t>::max();
}

// The frames of the inputs written from each source's buffer, counted for the information frame
// as they go.
class JoinedFrames {
public:
    JoinedFrames(OutputStream& out, const StreamFormat& format) : out(out), format(format) {}

    // Raises InputRefused when a frame of the input does not belong to the stream.
    JoinedInput Append(const std::string& name, bool first) {
        SourceFile source(name);
        const StreamStart start = FindFirstFrame(source);
        // The walk stops before any trailing tags so they are not taken as frames.
        const std::int64_t audioEnd = AudioEnd(source.Size(), FindTrailingTags(source));
        const GaplessInfo gap = ReadGaplessInfo(source, start.FirstFrame());
        if (first)
            firstGap = gap;

        JoinedInput input;
        input.firstByte = out.Size();
        FrameWalker walk(source, start.FirstFrame(), audioEnd);
        while (!walk.AtEnd()) {
            const WalkStep unit = walk.Step();
            // A step of zero length carries no frame and is neither checked nor counted.
            if (unit.length == 0)
                continue;
            // Every frame is checked, not only the first that CheckJoinable looked at, so a change
            // of format midway refuses the input.
            if (const std::string differs = format.Differs(unit.frame, unit.bytes);
                !differs.empty())
                throw InputRefused{
                    {Kind::StreamRefused, 0,
                     name + ": a frame at byte " + std::to_string(unit.start) + " " + differs}};
            Add(unit);
            ++input.frames;
            input.bytes += unit.length;
        }
        if (input.frames == 0)
            throw InputRefused{{Kind::NoAudio, 0, name + ": holds no audio frame"}};
        // An input that declares no gap counts no delay, and its padding defaults to DecoderDelay.
        input.delay = gap.DeclaresGap() ? gap.Delay() : 0;
        input.padding = gap.DeclaresGap() ? gap.Padding() : DecoderDelay;
        // E.g. 10 frames of 1152 samples, delay 576, padding 1000: 11520 - 1576 = 9944.
        input.samples = std::max<std::int64_t>(
            input.frames * format.samplesPerFrame - input.delay - input.padding, 0);
        // Set before startSample below, so the first input gets (0 - d + d) = 0.
        if (first)
            firstDelay = input.delay;
        // frames already includes this input's, so the difference is the frames before it; the
        // joined timeline starts after the first input's delay and this input's audio after its
        // own. E.g. 100 earlier frames of 1152, first delay 576, own delay 1105: 115200 - 576 +
        // 1105 = 115729.
        input.startSample = std::max<std::int64_t>(
            (frames - input.frames) * format.samplesPerFrame - firstDelay + input.delay, 0);
        return input;
    }

    std::int64_t Frames() const { return frames; }
    std::int64_t AudioBytes() const { return audioBytes; }
    bool SameBitrate() const { return sameBitrate; }
    std::uint16_t MusicCrc() const { return musicCrc; }
    const SeekMarks& Marks() const { return marks; }
    const GaplessInfo& FirstGap() const { return firstGap; }

private:
    // Each frame goes out as it is met: the next step may read the source over its bytes.
    void Add(const WalkStep& unit) {
        if (frames == 0)
            bitrate = unit.frame.bitrate;
        // Any frame whose bitrate differs from the first frame's clears the constant-bitrate flag
        // for good.
        sameBitrate = sameBitrate && unit.frame.bitrate == bitrate;
        // Marked before audioBytes grows, so the mark is where this frame begins within the audio.
        marks.Add(audioBytes);
        ++frames;
        audioBytes += unit.length;
        const auto n = static_cast<std::size_t>(unit.length);
        // The CRC runs on from the previous frame, across all inputs, from a start of zero.
        musicCrc = Crc16(musicCrc, unit.bytes, n);
        out.Write(unit.bytes, n);
    }

    OutputStream& out;
    const StreamFormat& format;
    GaplessInfo firstGap;
    std::int32_t firstDelay = 0;
    std::int64_t frames = 0;
    std::int64_t audioBytes = 0;
    std::int32_t bitrate = 0;
    bool sameBitrate = true;
    std::uint16_t musicCrc = 0;
    SeekMarks marks;
};

// The first input's description of its encoding, which still holds for the frames joined; its
// loudness figures describe that input alone and are left out.
LameExtension Extension(const GaplessInfo& first, std::int32_t delay, std::int32_t padding,
                        std::int64_t totalBytes, std::uint16_t musicCrc) {
    // With a declared gap the first input's LAME fields are kept; otherwise a fresh extension
    // holding only the encoder name.
    LameExtension lame;
    if (first.DeclaresGap()) {
        lame = *first.xing->lame;
        lame.peak = 0;
        lame.radioGain = 0;
        lame.audiophileGain = 0;
    } else {
        std::memcpy(lame.encoder.data(), "LAME", 4);
    }
    lame.delay = delay;
    lame.padding = padding;
    // The field has no flag of its own: zero says the length is not known.
    lame.musicLength = Fits(totalBytes) ? static_cast<std::uint32_t>(totalBytes) : 0;
    lame.musicCrc = musicCrc;
    return lame;
}

JoinFigures Write(const JoinRequest& request, const FinalTag& finalTag, const StreamFormat& format,
                  OutputStream& out) {
    // Written as given; a final tag may later overwrite exactly these bytes.
    out.Write(request.leadingTag.data(), request.leadingTag.size());
    const std::int64_t infoOffset = out.Size();
    // The real frame overwrites these bytes in place, so its length is taken from an empty frame
    // built on the same header.
    const std::size_t infoLength = BuildXingFrame(format.header.data(), XingTag{}).size();
    const std::vector<std::uint8_t> placeholder(infoLength);
    out.Write(placeholder.data(), placeholder.size());

    JoinFigures figures;
    JoinedFrames frames(out, format);
    for (std::size_t i = 0; i < request.inputs.size(); ++i) {
        const std::string& name = request.inputs[i];
        try {
            figures.inputs.push_back(frames.Append(name, i == 0));
        } catch (const WriteError&) {
            throw;
        } catch (const std::system_error& error) {
            throw InputRefused{{Kind::ReadError, error.code().value(), name}};
        }
    }
    // Counts the information frame and the audio frames, but neither tag.
    const std::int64_t totalBytes = out.Size() - infoOffset;
    if (request.id3v1)
        out.Write(request.id3v1->data(), request.id3v1->size());

    figures.frames = frames.Frames();
    figures.audioBytes = frames.AudioBytes();
    figures.infoBytes = static_cast<std::int64_t>(infoLength);
    figures.sampleRate = format.sampleRate;
    figures.samplesPerFrame = format.samplesPerFrame;
    // Only the joined stream's ends keep a delay and padding; the gaps between inputs stay in the
    // audio.
    figures.delay = figures.inputs.front().delay;
    figures.padding = figures.inputs.back().padding;
    figures.samples = std::max<std::int64_t>(
        figures.frames * format.samplesPerFrame - figures.delay - figures.padding, 0);
    figures.countsLeftOut = !Fits(totalBytes);

    XingTag tag;
    tag.constantBitrate = frames.SameBitrate();
    // A count too large for 32 bits is left unset in the tag.
    if (Fits(figures.frames))
        tag.frames = static_cast<std::uint32_t>(figures.frames);
    if (Fits(totalBytes))
        tag.bytes = static_cast<std::uint32_t>(totalBytes);
    // The seek table spans the information frame and audio, matching the byte count above.
    tag.toc = frames.Marks().Table(static_cast<std::int64_t>(infoLength), totalBytes);
    const GaplessInfo& first = frames.FirstGap();
    tag.quality = first.xing ? first.xing->quality.value_or(0) : 0;
    tag.lame = Extension(first, figures.delay, figures.padding, totalBytes, frames.MusicCrc());
    const std::vector<std::uint8_t> info = BuildXingFrame(format.header.data(), tag);
    out.Overwrite(infoOffset, info.data(), info.size());
    // Given the figures once every input's place is known; a different size would move every
    // frame, so it is refused before the file is committed.
    if (finalTag) {
        const std::vector<std::uint8_t> leadingTag = finalTag(figures);
        if (leadingTag.size() != request.leadingTag.size())
            throw std::logic_error("the final tag of a join differs in size from the first");
        out.Overwrite(0, leadingTag.data(), leadingTag.size());
    }
    return figures;
}

JoinResult Join(const JoinRequest& request, const FinalTag& finalTag) {
    JoinResult result;
    // No input is refused here, before CheckJoinable or any output file.
    if (request.inputs.empty()) {
        result.failure = {Kind::NoAudio, 0, "no input to join"};
        return result;
    }
    // Formats are checked before the output is created, so a refused input leaves it untouched.
    const std::optional<StreamFormat> format = CheckJoinable(request, result.failure);
    if (!format)
        return result;
    std::unique_ptr<ReplacementFile> file = ReplacementFile::Create(request.output, result.failure);
    if (!file)
        return result;
    try {
        result.figures = Write(request, finalTag, *format, file->Output());
    } catch (const InputRefused& refused) {
        // Returns without Commit, so the output is not replaced.
        return {refused.failure, {}};
    }
    if (!file->Commit(result.failure))
        return {result.failure, {}};
    return result;
}

} // namespace

// A WriteError from any stage becomes a WriteError failure carrying its code.
JoinResult JoinFiles(const JoinRequest& request, const FinalTag& finalTag) {
    try {
        return Join(request, finalTag);
    } catch (const WriteError& error) {
        return {{Kind::WriteError, error.code().value(), {}}, {}};
    }
}

} // namespace snipora
