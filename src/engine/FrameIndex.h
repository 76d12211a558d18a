#pragma once

#include "engine/FrameWalker.h"
#include "engine/SourceFile.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace snipora {

// One audio frame of the stream, where it lies and what the decoder needs to know of it.
struct AudioFrame {
    std::int64_t offset = 0;
    std::int32_t length = 0;
    std::int32_t sampleRate = 0;
    std::int32_t samples = 0;
    double durationMs = 0.0;
};

// The next audio frame of the walk, stepping over everything the clip writer does not count;
// empty at the end of the audio.
std::optional<AudioFrame> NextAudioFrame(FrameWalker& walk);

// The frames a walk has passed that a decoder must decode before the next one, so that its
// state is whole: Layer III frames may borrow up to 511 bytes of main data from the frames
// before them; 1024 bytes of earlier frames cover that with headers and side information to
// spare. The first preroll frame may itself lack what it borrows, so a second one rebuilds the
// overlap state.
class Preroll {
public:
    void Passed(const AudioFrame& frame);
    std::vector<AudioFrame> Needed() const;

private:
    std::deque<AudioFrame> recent;
};

// Where an instant lies in the stream: the frames to decode first so that the decoder's
// state (bit reservoir, filter history) is whole, then the frame that holds the instant.
struct StreamCue {
    std::vector<AudioFrame> preroll;
    AudioFrame frame;
    double frameStartMs = 0.0;
};

// The audio frames of one file, every 64th remembered with its offset and start time, so that
// finding any instant steps over at most two blocks of frame headers and memory stays small.
// Times are summed frame by frame in stream order, as the clip writer sums them.
class FrameIndex {
public:
    // Seekable remembers where frames lie; LengthOnly keeps no more than the totals, so a
    // program that only tells playing times uses the same memory for any size of file.
    enum class Use { Seekable, LengthOnly };

    // Walks the whole file once; empty when it is not an MP3 file. Throws std::system_error
    // when the file cannot be read.
    static std::optional<FrameIndex> Build(SourceFile& file, Use use = Use::Seekable);

    double TotalMs() const { return totalMs; }
    std::int64_t AudioBytes() const { return audioBytes; }
    // False when the frames' bitrates differ.
    bool SameBitrate() const { return sameBitrate; }
    // The playing time a media player reports: whole milliseconds, at most INT32_MAX.
    std::int32_t LengthMs() const;
    // Zero when the file holds no audio frame at all.
    std::int32_t FirstSampleRate() const { return firstSampleRate; }
    std::int64_t AudioEnd() const { return audioEnd; }
    // Empty when ms lies at or past the end of the audio, or the index is LengthOnly.
    std::optional<StreamCue> Find(SourceFile& file, double ms) const;

private:
    struct Entry {
        std::int64_t offset;
        double startMs;
    };
    std::int64_t audioEnd = 0;
    std::vector<Entry> entries;
    double totalMs = 0.0;
    std::int64_t audioBytes = 0;
    bool sameBitrate = true;
    std::int32_t firstSampleRate = 0;
};

// A media player's view of its file: raise EMCIDeviceError when the file cannot be read or holds
// no MP3 audio.
std::unique_ptr<SourceFile> OpenMediaSource(const std::string& fileName);
FrameIndex IndexMediaSource(SourceFile& file, const std::string& fileName,
                            FrameIndex::Use use = FrameIndex::Use::Seekable);

} // namespace snipora
