#pragma once

#include "decode/Mp3Decoder.h"
#include "player/AudioSink.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace snipora {

// One run of sound from one instant of a file to another, through an audio sink that it opens
// and closes. The decoder belongs to the sink's thread from the start on; the sink is closed,
// and with it that thread's use of the decoder ended, before the decoder goes.
class Playback {
public:
    // The decoder stands at fromMs. Raises EMCIDeviceError when the sink cannot be opened.
    Playback(std::unique_ptr<Mp3Decoder> decoder, double fromMs, double toMs, AudioSink& sink);
    ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // The instant being heard, in milliseconds of the file.
    double PositionMs() const;
    // True once everything up to the end instant (or the end of the audio) has been heard.
    bool Finished() const;

private:
    using Clock = AudioSink::Clock;
    bool Render(std::int16_t* dst, int frameCount);

    std::unique_ptr<Mp3Decoder> decoder;
    AudioSink& sink;
    const double fromMs;
    const double rate;
    std::int64_t framesLeft;

    mutable std::mutex mutex;
    // Frames of sound handed to the device before the latest buffer, the sound frames in it,
    // and when the device asked for it: the latest buffer starts sounding when it is asked for.
    std::int64_t framesBefore = 0;
    int framesInBuffer = 0;
    std::optional<Clock::time_point> bufferAskedAt;
    bool finished = false;
};

} // namespace snipora
