/*
 * Plays a fixed count of frames from a decoder through a sink, opening and starting the sink in
 * the constructor and closing it in the destructor. Render runs on the sink's thread. What it
 * records under the mutex lets PositionMs estimate the heard instant by the clock.
 */
#include "player/Playback.h"

#include <algorithm>
#include <cmath>

namespace snipora {

namespace {
constexpr int Channels = 2;
}

Playback::Playback(std::unique_ptr<Mp3Decoder> source, double from, double to, AudioSink& output)
    : decoder(std::move(source)), sink(output), fromMs(from), rate(decoder->Rate()),
      framesLeft(std::max<std::int64_t>(std::llround((to - from) * rate / 1000.0), 0)) {
    sink.Open(decoder->Rate(),
              [this](std::int16_t* dst, int count) { return Render(dst, count); });
    sink.Start();
}

Playback::~Playback() {
    sink.Close();
}

bool Playback::Render(std::int16_t* dst, int frameCount) {
    int sound = 0;
    if (framesLeft > 0) {
        sound =
            decoder->Read(dst, static_cast<int>(std::min<std::int64_t>(frameCount, framesLeft)));
        // A short read means the decoder ran dry, so it is never read again.
        framesLeft = sound < frameCount ? 0 : framesLeft - sound;
    }
    std::fill(dst + static_cast<std::ptrdiff_t>(sound) * Channels,
              dst + static_cast<std::ptrdiff_t>(frameCount) * Channels, std::int16_t{0});

    const std::lock_guard lock(mutex);
    if (bufferAskedAt)
        framesBefore += framesInBuffer;
    framesInBuffer = sound;
    bufferAskedAt = sink.Now();
    // The device asks for a buffer when the one before has sounded.
    finished = sound == 0 && framesLeft == 0;
    return !finished;
}

double Playback::PositionMs() const {
    const std::lock_guard lock(mutex);
    double frames = static_cast<double>(framesBefore);
    if (bufferAskedAt) {
        const double elapsed = std::chrono::duration<double>(sink.Now() - *bufferAskedAt).count();
        // Time since the latest buffer was asked for counts only up to its sound frames; e.g. 5 ms
        // at 44100 Hz adds 220.5.
        frames += std::min(elapsed * rate, static_cast<double>(framesInBuffer));
    }
    return fromMs + frames * 1000.0 / rate;
}

bool Playback::Finished() const {
    const std::lock_guard lock(mutex);
    return finished;
}

} // namespace snipora
