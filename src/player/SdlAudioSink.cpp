#include "player/SdlAudioSink.h"

#include "engine/MediaPlayerInterface.h"

#include <SDL.h>

#include <cstring>
#include <string>

namespace snipora {

namespace {
constexpr int Channels = 2;

// About 10 ms per buffer: short enough that sound follows a play request at once, that the
// reported position stays close to what is heard, and that closing (SDL lets two buffers
// drain first) is quick; long enough to cost little CPU.
Uint16 BufferFrames(int sampleRate) {
    Uint16 frames = 128;
    while (frames < sampleRate / 100)
        frames *= 2;
    return frames;
}
} // namespace

SdlAudioSink::~SdlAudioSink() {
    Close();
    if (subsystemUp)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::Open(int sampleRate, Render renderFunction) {
    Close();
    if (!subsystemUp) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            throw EMCIDeviceError(std::string("No audio output is available: ") + SDL_GetError());
        subsystemUp = true;
    }
    render = std::move(renderFunction);
    renderEnded = false;
    closing = false;
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = Channels;
    wanted.samples = BufferFrames(sampleRate);
    wanted.callback = &SdlAudioSink::Fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        render = nullptr;
        throw EMCIDeviceError(std::string("Cannot open the audio output: ") + SDL_GetError());
    }
    deviceHeld = true;
    releaser = std::thread(&SdlAudioSink::ReleaseAtEnd, this, device);
}

void SdlAudioSink::Start() {
    SDL_PauseAudioDevice(device, 0);
}

void SdlAudioSink::Close() {
    if (device == 0)
        return;
    {
        const std::lock_guard lock(mutex);
        closing = true;
    }
    wake.notify_all();
    releaser.join();
    if (deviceHeld)
        SDL_CloseAudioDevice(device);
    deviceHeld = false;
    device = 0;
    render = nullptr;
}

void SdlAudioSink::ReleaseAtEnd(SDL_AudioDeviceID openDevice) {
    {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return renderEnded || closing; });
        if (!renderEnded)
            return;
    }
    // Outside the lock: closing waits for the audio thread, which may be taking it in Fill.
    SDL_CloseAudioDevice(openDevice);
    deviceHeld = false;
}

void SDLCALL SdlAudioSink::Fill(void* self, Uint8* stream, int bytes) {
    auto* sink = static_cast<SdlAudioSink*>(self);
    // Only this thread sets renderEnded while the device runs, so it may read it unlocked.
    if (sink->renderEnded) {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    if (sink->render(reinterpret_cast<std::int16_t*>(stream),
                     bytes / static_cast<int>(Channels * sizeof(std::int16_t))))
        return;
    {
        const std::lock_guard lock(sink->mutex);
        sink->renderEnded = true;
    }
    sink->wake.notify_all();
}

} // namespace snipora
