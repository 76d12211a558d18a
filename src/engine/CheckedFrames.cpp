/*
 * Turns a FrameWalker's units into checked audio frames. Next returns each audio frame after
 * comparing its format with the first frame's, and reports it with its running number. Each unit
 * that is not audio is examined. It passes only if it ends the walk, cannot be read, is an ID3v2
 * tag or is the information frame at the walk's start. Anything else throws CutRefused.
 */
#include "engine/CheckedFrames.h"

namespace snipora {

namespace {

std::string At(std::int64_t offset) {
    return " at byte " + std::to_string(offset);
}

bool IsFreeFormatHeader(const std::uint8_t* head) {
    // A free-format header has the sync bits set and a bitrate index of 0 in the top four bits of
    // its third byte.
    return head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[2] >> 4) == 0;
}

} // namespace

std::optional<CheckedFrame> CheckedFrames::Next() {
    while (!walk.AtEnd()) {
        const WalkStep unit = walk.Step();
        if (!unit.IsAudio()) {
            CheckStrayUnit(unit);
            continue;
        }
        CheckedFrame frame{unit.start, unit.frame, unit.bytes};
        CheckFormat(frame);
        // Reported before the count advances, so the first frame gets numbering.first.
        if (numbering.passed)
            numbering.passed(numbering.first, unit.start);
        ++numbering.first;
        return frame;
    }
    return std::nullopt;
}

void CheckedFrames::CheckStrayUnit(const WalkStep& unit) {
    // A unit that ends the walk is accepted whatever it holds.
    if (walk.AtEnd())
        return; // the end of the audio, or a last frame cut short
    const std::uint8_t* head = source.Bytes(unit.start, 4);
    // A unit whose first 4 bytes cannot be read is stepped over, as is a tag.
    if (head == nullptr || IsId3v2Header(head))
        return;
    if (IsFreeFormatHeader(head))
        throw CutRefused(CutRefused::Why::Stream,
                         "a free-format frame" + At(unit.start) +
                             ": its length is not in its header, so it cannot be cut exactly");
    // A header that parses in a unit the walk did not take for audio is an information frame; it
    // is accepted only at the offset the walk began from.
    if (ReadFrameHeader(head)) {
        if (unit.start == streamStart)
            return; // the stream's own information frame
        throw CutRefused(CutRefused::Why::Stream,
                         "an information frame inside the stream" + At(unit.start) +
                             " (joined files?): decoders play it as a frame of silence");
    }
    throw CutRefused(CutRefused::Why::Stream,
                     "damaged data" + At(unit.start) + ": no frame header where one belongs");
}

void CheckedFrames::CheckFormat(const CheckedFrame& frame) {
    // The first frame fixes the format; later frames must match its sample rate, layer and
    // version.
    if (!format) {
        format = frame.info;
        return;
    }
    if (frame.info.sampleRate != format->sampleRate)
        throw CutRefused(CutRefused::Why::Stream,
                         "the sample rate changes from " + std::to_string(format->sampleRate) +
                             " Hz to " + std::to_string(frame.info.sampleRate) + " Hz" +
                             At(frame.offset));
    if (frame.info.layer != format->layer || frame.info.version != format->version)
        throw CutRefused(CutRefused::Why::Stream,
                         "the MPEG version or layer changes" + At(frame.offset));
}

} // namespace snipora
