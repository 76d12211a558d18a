#pragma once

#include "player/AudioSink.h"

#include <SDL_audio.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace snipora {

// An SDL audio device; SDL converts to whatever the hardware takes. SDL's audio subsystem is
// brought up by the first Open and held until the sink goes.
class SdlAudioSink final : public AudioSink {
public:
    SdlAudioSink() = default;
    ~SdlAudioSink() override;
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    // Raises EMCIDeviceError with SDL's reason when the machine offers no audio output at all
    // or no device can be opened.
    void Open(int sampleRate, Render render) override;
    void Start() override;
    void Close() override;
    // False once Close has run or the device was let go after the render function's end.
    bool DeviceHeld() const { return deviceHeld; }

private:
    static void SDLCALL Fill(void* self, Uint8* stream, int bytes);
    // Waits for the render function's end and closes the device then. SDL cannot close a
    // device from its own audio thread, so this runs on a thread of its own.
    void ReleaseAtEnd(SDL_AudioDeviceID openDevice);

    bool subsystemUp = false;
    Render render;
    SDL_AudioDeviceID device = 0;
    std::atomic<bool> deviceHeld = false;

    std::mutex mutex;
    std::condition_variable wake;
    bool renderEnded = false;
    bool closing = false;
    std::thread releaser;
};

} // namespace snipora
