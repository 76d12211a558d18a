/*
 * Indexes an MP3's audio frames and finds the frame that holds a given instant, along with the
 * frames a decoder must run first. Build walks the file once, summing times and bytes and, when
 * seekable, remembering every 64th frame's offset and start time. Find binary-searches those
 * entries, then walks forward through a Preroll, which keeps the frames passed and picks the
 * trailing ones a decoder needs. The media-player helpers turn read failures and non-MP3 files
 * into EMCIDeviceError.
 */
#include "engine/FrameIndex.h"

#include "engine/MediaPlayerInterface.h"
#include "engine/StreamLayout.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <system_error>

namespace snipora {

namespace {
constexpr std::size_t FramesPerEntry = 64;
constexpr std::int64_t PrerollBytes = 1024;
constexpr std::size_t MinPrerollFrames = 2;
constexpr std::size_t MaxPrerollFrames = 16;
} // namespace

std::optional<AudioFrame> NextAudioFrame(FrameWalker& walk) {
    while (!walk.AtEnd()) {
        const WalkStep unit = walk.Step();
        if (unit.IsAudio())
            return AudioFrame{unit.start, unit.length, unit.frame.sampleRate,
                              unit.frame.samplesPerFrame, unit.frame.duration};
    }
    return std::nullopt;
}

std::optional<FrameIndex> FrameIndex::Build(SourceFile& file, Use use) {
    const StreamLayout layout = DescribeStream(file);
    if (!layout.IsMp3())
        return std::nullopt;
    FrameIndex index;
    index.audioEnd = layout.audioEnd;
    FrameWalker walk(file, layout.FirstFrame(), index.audioEnd);
    std::size_t count = 0;
    std::int32_t firstBitrate = 0;
    while (!walk.AtEnd()) {
        const WalkStep unit = walk.Step();
        if (!unit.IsAudio())
            continue;
        // The entry is recorded before this frame's duration is added, so its time is the frame's
        // start. LengthOnly keeps no entries.
        if (use == Use::Seekable && count % FramesPerEntry == 0)
            index.entries.push_back({unit.start, index.totalMs});
        if (count++ == 0) {
            index.firstSampleRate = unit.frame.sampleRate;
            firstBitrate = unit.frame.bitrate;
        }
        index.sameBitrate = index.sameBitrate && unit.frame.bitrate == firstBitrate;
        index.audioBytes += unit.length;
        index.totalMs += unit.frame.duration;
    }
    index.entries.shrink_to_fit();
    return index;
}

std::optional<StreamCue> FrameIndex::Find(SourceFile& file, double ms) const {
    // The negated test also rejects NaN.
    if (!(ms < totalMs) || entries.empty())
        return std::nullopt;
    // upper_bound finds the first entry starting after ms, and stepping back once gives the block
    // holding ms. With entries at 0, 1672 and 3343 ms, ms = 2000 lands on 1672 and then, one block
    // earlier, on 0.
    auto entry = std::upper_bound(entries.begin(), entries.end(), ms,
                                  [](double t, const Entry& e) { return t < e.startMs; });
    if (entry != entries.begin())
        --entry;
    // Starting one block early leaves a full block of frames to take the preroll from.
    if (entry != entries.begin())
        --entry;

    FrameWalker walk(file, entry->offset, audioEnd);
    Preroll preroll;
    double startMs = entry->startMs;
    for (auto frame = NextAudioFrame(walk); frame; frame = NextAudioFrame(walk)) {
        // The frame that ends after ms holds it.
        if (startMs + frame->durationMs > ms)
            return StreamCue{preroll.Needed(), *frame, startMs};
        startMs += frame->durationMs;
        preroll.Passed(*frame);
    }
    return std::nullopt;
}

// Only the newest 16 frames are kept, which bounds memory whatever the file's length.
void Preroll::Passed(const AudioFrame& frame) {
    recent.push_back(frame);
    if (recent.size() > MaxPrerollFrames)
        recent.pop_front();
}

// This counts back from the newest frame until the frames reach 1024 bytes and number at least
// two. Frames of 417 bytes give three (1251 bytes), and frames of 1441 bytes give two. Near the
// start of the file it gives whatever has been passed.
std::vector<AudioFrame> Preroll::Needed() const {
    std::int64_t bytes = 0;
    auto first = recent.end();
    while (first != recent.begin() &&
           (bytes < PrerollBytes ||
            static_cast<std::size_t>(recent.end() - first) < MinPrerollFrames)) {
        --first;
        bytes += first->length;
    }
    return {first, recent.end()};
}

// The time is truncated to whole milliseconds, then capped so the cast cannot overflow.
std::int32_t FrameIndex::LengthMs() const {
    const double ms = std::trunc(totalMs);
    constexpr double most = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(ms < most ? ms : most);
}

std::unique_ptr<SourceFile> OpenMediaSource(const std::string& fileName) {
    try {
        return std::make_unique<SourceFile>(fileName);
    } catch (const std::system_error& e) {
        throw EMCIDeviceError(e.what());
    }
}

FrameIndex IndexMediaSource(SourceFile& file, const std::string& fileName, FrameIndex::Use use) {
    std::optional<FrameIndex> built;
    try {
        built = FrameIndex::Build(file, use);
    } catch (const std::system_error& e) {
        throw EMCIDeviceError(e.what());
    }
    if (!built)
        throw EMCIDeviceError("Cannot open " + fileName + ": not an MP3 file");
    return std::move(*built);
}

} // namespace snipora
