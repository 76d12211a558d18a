#pragma once

#include "player/AudioSink.h"

#include <SDL_audio.h>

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

private:
    static void SDLCALL Fill(void* self, Uint8* stream, int bytes);

    bool subsystemUp = false;
    Render render;
    SDL_AudioDeviceID device = 0;
};

} // namespace snipora
