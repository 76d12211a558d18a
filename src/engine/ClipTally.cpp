/*
 * Tallies the frames a clip writer has written: made silent frames and copied ones. It keeps the
 * first copied frame's header and rates, whether bitrates stay equal, and seek marks at each
 * frame's offset when an information frame is kept.
 */
#include "engine/ClipTally.h"

#include "engine/XingFrame.h"

#include <algorithm>
#include <cstring>

namespace snipora {

void ClipTally::Made(std::size_t length) {
    if (infoFrame)
        marks.Add(written);
    written += static_cast<std::int64_t>(length);
    ++madeFrames;
}

void ClipTally::Copied(const std::uint8_t* bytes, const FrameHeader& frame) {
    // The post-increment makes only the first copied frame set the header, rates and reference
    // bitrate.
    if (copiedFrames++ == 0) {
        std::memcpy(firstHeader.data(), bytes, 4);
        sampleRate = frame.sampleRate;
        samplesPerFrame = frame.samplesPerFrame;
        firstBitrate = frame.bitrate;
    }
    sameBitrate = sameBitrate && frame.bitrate == firstBitrate;
    audioBytes += frame.length;
    ms += frame.duration;
    // The mark is taken before the length is added, so it is the frame's own offset from the first
    // written frame.
    if (infoFrame)
        marks.Add(written);
    written += frame.length;
}

void DeclareFrameClipGap(ClipTally& clip, bool fromFirstFrame, bool toLastFrame) {
    const bool declared = clip.source.DeclaresGap();
    clip.delay = fromFirstFrame && declared ? clip.source.Delay() : 0;
    clip.padding = toLastFrame && declared ? clip.source.Padding() : DecoderDelay;
    clip.samples =
        std::max<std::int64_t>(clip.Frames() * clip.samplesPerFrame - clip.delay - clip.padding, 0);
}

} // namespace snipora
