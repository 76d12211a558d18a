#pragma once

#include "engine/MediaPlayerInterface.h"
#include "player/AudioSink.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// An audio output the test drives: it asks for a buffer only when told to and its clock moves
// only when told to, so what a player sounds and reports is checked at once and exactly.
class FakeAudioSink final : public snipora::AudioSink {
public:
    void Open(int rate, Render renderFunction) override {
        if (render)
            throw std::logic_error("opened while open");
        if (refusal)
            throw EMCIDeviceError(*refusal);
        sampleRate = rate;
        render = std::move(renderFunction);
        started = false;
        ++opens;
    }
    void Start() override { started = true; }
    void Close() override {
        render = nullptr;
        started = false;
    }
    Clock::time_point Now() const override { return now; }

    bool Sounding() const { return render && started; }
    // The output asks for its next buffer, as it does once the one before has sounded. Returns
    // the buffer's samples; none when the output is closed or not started. When the render
    // function says nothing more will sound, the output lets its device go as a real one does.
    std::vector<std::int16_t> Ask(int frameCount) {
        if (!Sounding())
            return {};
        std::vector<std::int16_t> buffer(static_cast<std::size_t>(frameCount) * 2, 0x5555);
        if (!render(buffer.data(), frameCount)) {
            Close();
            ++releasedAtEnd;
        }
        return buffer;
    }
    void Advance(std::chrono::microseconds elapsed) { now += elapsed; }
    // Sounds `buffers` buffers of frameCount one after the other, the clock moving by each.
    void Sound(int buffers, int frameCount) {
        for (int i = 0; i < buffers; ++i) {
            Ask(frameCount);
            Advance(std::chrono::microseconds(std::int64_t{frameCount} * 1000000 / sampleRate));
        }
    }

    // Open raises EMCIDeviceError with this text while it is set.
    std::optional<std::string> refusal;
    int sampleRate = 0;
    int opens = 0;
    // How often the output let its device go because the render function had ended.
    int releasedAtEnd = 0;

private:
    Render render;
    bool started = false;
    Clock::time_point now{};
};
