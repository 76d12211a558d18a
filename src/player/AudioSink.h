#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace snipora {

// Where the player's sound goes, in the manner of an audio output module: opened at a rate,
// started, filled buffer by buffer through a render function on a thread of the output's own,
// and closed. Sound is interleaved 16-bit stereo. The render function fills every buffer it is
// given and returns false once nothing but silence will follow: the output then asks for no
// more buffers and lets its device go by itself once what it holds has sounded, so a finished
// playback keeps no sound server stream open and no thread busy.
class AudioSink {
public:
    using Clock = std::chrono::steady_clock;
    using Render = std::function<bool(std::int16_t* dst, int frameCount)>;

    virtual ~AudioSink() = default;

    // Opens the output silent. Raises EMCIDeviceError with the reason when it cannot.
    virtual void Open(int sampleRate, Render render) = 0;
    // From now on the output asks for a buffer whenever the one before has sounded.
    virtual void Start() = 0;
    // Once this returns, the render function is not running and is never called again. Does
    // nothing when the output is not open or has let its device go after the end.
    virtual void Close() = 0;
    // The clock the output sounds by.
    virtual Clock::time_point Now() const { return Clock::now(); }
};

} // namespace snipora
