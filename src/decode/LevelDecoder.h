#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct mpg123_handle_struct;

namespace snipora {

// Measures the sound of MP3 frames fed one whole frame at a time, an eighth of a frame at a
// time: a quarter of an MPEG-1 granule, half an MPEG-2 one.
class LevelDecoder {
public:
    static constexpr int BlocksPerFrame = 8;
    using Powers = std::array<double, BlocksPerFrame>;

    // Quick mixes the channels and synthesises at half the rate: a mix is never louder than its
    // louder channel, and half the rate keeps most of the power, so it tells where a pause may
    // lie at less cost. Exact measures every sample of every channel and keeps the louder.
    enum class Detail { Quick, Exact };

    LevelDecoder(Detail detail, std::int32_t sampleRate);
    ~LevelDecoder();
    LevelDecoder(const LevelDecoder&) = delete;
    LevelDecoder& operator=(const LevelDecoder&) = delete;

    // Forgets every frame fed so far: the next one starts a stream afresh.
    void Restart();
    // The mean power of each block of the frame, relative to full scale; false when the frame
    // yields no sound of the length its header promises.
    bool Measure(const std::uint8_t* frame, std::size_t length, std::int32_t samplesPerFrame,
                 Powers& powers);

private:
    mpg123_handle_struct* handle = nullptr;
    int downSample = 0;
};

} // namespace snipora
