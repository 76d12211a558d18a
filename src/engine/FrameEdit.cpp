/*
 * Copies an MP3 into a ReplacementFile while changing each Layer III granule's global_gain by the
 * caller's step function. A FrameWalker yields frames in stream order. Each frame is copied into a
 * local buffer, where FrameGains edits it, and is then written out. Bytes between frames are
 * copied raw from the source's descriptor, tracked by the offset already written. Tags past the
 * audio are rebuilt at the end, and only a full walk reaches Commit. Failures are returned in the
 * result rather than thrown.
 */
#include "engine/FrameEdit.h"

#include "base/ReplacementFile.h"
#include "engine/FrameIndex.h"
#include "engine/GlobalGain.h"
#include "engine/SideInfo.h"
#include "engine/StreamLayout.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>

namespace snipora {

namespace {

// The longest Layer III frame: MPEG-1 at 320 kbit/s and 32 kHz, padded.
constexpr std::size_t LongestFrame = 1441;

FileFailure Refused(const std::string& why) {
    return {FileFailure::Kind::StreamRefused, 0, why};
}

// Sync bits set with a bitrate index of zero, the standard's mark of a free-format frame.
bool FreeFormat(const std::array<std::uint8_t, 4>& header) {
    return (header[1] & 0xE0) == 0xE0 && (header[2] >> 4) == 0;
}

// Changes the granules of one frame; false when the frame must stay as it is (not Layer III).
class FrameGains {
public:
    FrameGains(const GainEdit& edit, GainEditResult& result) : edit(edit), result(result) {}

    // When the frame has a CRC, the header, CRC and side information are saved before any gain
    // changes, so MoveFrameCrc gets both the old and the new bytes.
    void Edit(const FrameInfo& info, double startMs, std::uint8_t* frame) {
        const bool crc = HasCrc(frame);
        const GainFields fields = FindGainFields(info, crc);
        std::array<std::uint8_t, 6 + 32> before;
        const std::size_t sideBytes = 6 + static_cast<std::size_t>(SideInfoSize(info));
        if (crc)
            std::memcpy(before.data(), frame, sideBytes);
        // The fields per frame divided by channels gives the granules per frame. For example, 4
        // fields in 2 channels are 2 granules, and a 26.12 ms frame gives 13.06 ms each.
        const double granuleMs = info.duration / (fields.count / fields.channels);
        for (int field = 0; field < fields.count; ++field) {
            const std::int32_t bit = fields.bits[static_cast<std::size_t>(field)];
            // A granule that codes no values is silent whatever its gain, and encoders give
            // it any value up to the field's top. It is left alone, so that a change never
            // has to hold it at a limit and taking the change back gives back its byte.
            if (ReadPart23Length(frame, bit) == 0)
                continue;
            const int old = ReadGlobalGain(frame, bit);
            const int wanted = old + edit.steps(startMs + fields.GranuleOf(field) * granuleMs,
                                                granuleMs, fields.ChannelOf(field));
            const int value = Limited(wanted);
            WriteGlobalGain(frame, bit, value);
            // The before and after ranges take in only granules that code values, because empty
            // granules are skipped above.
            result.lowestBefore = std::min(result.lowestBefore, old);
            result.highestBefore = std::max(result.highestBefore, old);
            result.lowest = std::min(result.lowest, value);
            result.highest = std::max(result.highest, value);
        }
        if (crc)
            MoveFrameCrc(info, before.data(), frame);
    }

private:
    // Under Refuse a granule is still clamped, but EditFrameGains discards the whole output once
    // it sees the count. Wrap keeps the low bits, so with a mask of 255, −3 becomes 253 and 260
    // becomes 4.
    int Limited(int wanted) {
        if (wanted >= 0 && wanted <= LargestGlobalGain)
            return wanted;
        switch (edit.limit) {
        case GainLimit::Refuse:
            ++result.granulesOutside;
            return std::clamp(wanted, 0, LargestGlobalGain);
        case GainLimit::Hold:
            ++result.granulesHeld;
            return std::clamp(wanted, 0, LargestGlobalGain);
        case GainLimit::Wrap:
            break;
        }
        return wanted & LargestGlobalGain;
    }

    const GainEdit& edit;
    GainEditResult& result;
};

// BytesFrom gives only what the source's buffer holds from a position, so this loops across
// refills. The result is shorter than count when the file ends first.
std::vector<std::uint8_t> ReadBytes(SourceFile& source, std::int64_t from, std::int64_t count) {
    std::vector<std::uint8_t> bytes;
    while (static_cast<std::int64_t>(bytes.size()) < count) {
        const auto span = source.BytesFrom(from + static_cast<std::int64_t>(bytes.size()));
        if (span.empty())
            break;
        const auto n =
            std::min<std::size_t>(span.size(), static_cast<std::size_t>(count) - bytes.size());
        bytes.insert(bytes.end(), span.begin(), span.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return bytes;
}

} // namespace

// The APE tag is looked for ending where any ID3v1 tag begins.
std::optional<ApeTag> ReadTrailingApeTag(SourceFile& source) {
    return ReadApeTag(source, source.Size() - FindTrailingTags(source).id3v1Size);
}

GainEditResult EditFrameGains(const std::string& sourceName, const std::string& output,
                              const GainEdit& edit) {
    GainEditResult result;
    try {
        SourceFile source(sourceName);
        const StreamStart start = FindFirstFrame(source);
        if (FreeFormat(start.header)) {
            result.failure = Refused("it is a free-format stream, whose frames cannot be changed");
            return result;
        }
        if (!start.isMp3) {
            result.failure = {FileFailure::Kind::NotMp3, 0, {}};
            return result;
        }
        const TrailingTags trailing = FindTrailingTags(source);
        std::optional<ApeTag> tag = ReadTrailingApeTag(source);
        // The audio stops at the APE tag when there is one. That tag is re-rendered at the end and
        // never copied raw.
        const std::int64_t audioEnd = tag ? tag->offset : AudioEnd(source.Size(), trailing);

        auto file = ReplacementFile::Create(output, result.failure);
        if (!file)
            return result;
        OutputStream& out = file->Output();
        const int fd = source.Descriptor();
        // Source offset up to which output has been written. Every gap between frames, such as the
        // leading tag, an information frame or other bytes, is copied raw from here.
        std::int64_t copied = 0;
        if (edit.rewriteLeadingTag) {
            const std::vector<std::uint8_t> tag = ReadBytes(source, 0, start.id3v2Size);
            if (const auto rewritten = edit.rewriteLeadingTag(tag)) {
                out.Write(rewritten->data(), rewritten->size());
                // Moving past the old tag keeps the first gap copy from writing it again. When the
                // callback keeps it, the tag goes out raw with that gap.
                copied = start.id3v2Size;
            } else {
                result.leadingTagKept = true;
            }
        }
        FrameWalker walk(source, start.FirstFrame(), audioEnd);
        FrameGains gains(edit, result);
        // unit.bytes belongs to the source's buffer, so the edit is made on a copy that the
        // longest Layer III frame fits.
        std::array<std::uint8_t, LongestFrame> frame;
        double startMs = 0.0;
        while (!walk.AtEnd()) {
            const StreamUnit unit = walk.StepFrame();
            // The walker gives zero length to information frames, tags and unsynced bytes. These
            // bytes are passed over here and copied unchanged as part of the next gap.
            if (unit.length == 0)
                continue;
            if (unit.frame.layer != 3) {
                result.failure = Refused("it holds Layer I or II audio, which has no gain field "
                                         "to change");
                return result;
            }
            const auto length = static_cast<std::size_t>(unit.length);
            if (length > frame.size()) {
                result.failure = Refused("a frame is longer than Layer III allows");
                return result;
            }
            std::memcpy(frame.data(), unit.bytes, length);
            gains.Edit(unit.frame, startMs, frame.data());
            // Granule times are summed frame by frame in stream order.
            startMs += unit.frame.duration;
            ++result.frames;
            if (unit.start > copied)
                out.CopyFrom(fd, sourceName, copied, unit.start - copied);
            out.Write(frame.data(), length);
            copied = unit.start + unit.length;
        }
        if (result.frames == 0) {
            result.failure = {FileFailure::Kind::NoAudio, 0, {}};
            return result;
        }
        // Returning without Commit leaves output as it was, so one out-of-range granule refuses
        // the whole file.
        if (result.granulesOutside > 0) {
            result.failure = Refused(std::to_string(result.granulesOutside) +
                                     " granule(s) would leave the gain field's range");
            return result;
        }
        // This copies what follows the last frame up to the audio's end, leaving out the old APE
        // tag and ID3v1, which are written afresh below.
        if (audioEnd > copied)
            out.CopyFrom(fd, sourceName, copied, audioEnd - copied);
        ApeTag updated = tag.value_or(ApeTag{});
        if (edit.updateTag)
            edit.updateTag(updated, result);
        // A tag emptied by updateTag is dropped, even when the source had one.
        if (!updated.items.empty()) {
            const std::vector<std::uint8_t> bytes = RenderApeTag(updated);
            out.Write(bytes.data(), bytes.size());
        }
        if (trailing.id3v1Size > 0)
            out.Write(trailing.id3v1.data(), trailing.id3v1.size());
        file->Commit(result.failure);
    } catch (const WriteError& error) {
        result.failure = {FileFailure::Kind::WriteError, error.code().value(), {}};
    } catch (const std::system_error& error) {
        result.failure = {FileFailure::Kind::ReadError, error.code().value(), sourceName};
    }
    return result;
}

} // namespace snipora
