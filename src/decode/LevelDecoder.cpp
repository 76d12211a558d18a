#include "decode/LevelDecoder.h"

#include <algorithm>
#include <mpg123.h>
#include <mutex>
#include <stdexcept>
#include <string>

namespace snipora {

namespace {

void InitLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// The frame walk accepts a frame on its first eight sync bits, libmpg123 only on all eleven.
bool Mpg123Accepts(const std::uint8_t* header) {
    return (header[1] & 0xE0) == 0xE0;
}

constexpr std::int32_t LowestRate = 8000;

// Eight running sums, so that the compiler may add them side by side.
constexpr std::size_t Lanes = 8;

// The mean power of each channel of count interleaved samples, the louder one returned.
double LouderChannelPower(const float* samples, std::size_t count, int channels) {
    std::array<float, Lanes> sums{};
    std::size_t i = 0;
    for (; i + Lanes <= count; i += Lanes)
        for (std::size_t lane = 0; lane < Lanes; ++lane)
            sums[lane] += samples[i + lane] * samples[i + lane];
    for (std::size_t lane = 0; i < count; ++i, ++lane)
        sums[lane] += samples[i] * samples[i];
    // Lanes is a multiple of the channel count: lane k holds channel k % channels.
    double louder = 0.0;
    for (int channel = 0; channel < channels; ++channel) {
        double sum = 0.0;
        for (std::size_t lane = static_cast<std::size_t>(channel); lane < Lanes;
             lane += static_cast<std::size_t>(channels))
            sum += sums[lane];
        louder = std::max(louder, sum);
    }
    return louder * channels / static_cast<double>(count);
}

} // namespace

LevelDecoder::LevelDecoder(Detail detail, std::int32_t sampleRate) {
    InitLibrary();
    int error = MPG123_OK;
    handle = mpg123_new(nullptr, &error);
    if (!handle)
        throw std::runtime_error(std::string("cannot start the MP3 decoder: ") +
                                 mpg123_plain_strerror(error));
    // Whole frames, already told apart from tags and information frames; every one counts.
    mpg123_param(handle, MPG123_ADD_FLAGS,
                 MPG123_QUIET | MPG123_IGNORE_INFOFRAME | MPG123_NO_READAHEAD | MPG123_FORCE_FLOAT,
                 0.0);
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    if (detail == Detail::Quick) {
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_MONO_MIX, 0.0);
        // libmpg123 puts out no rate below 8 kHz.
        if (sampleRate >= 2 * LowestRate) {
            downSample = 1;
            mpg123_param(handle, MPG123_DOWN_SAMPLE, downSample, 0.0);
        }
    }
    Restart();
}

LevelDecoder::~LevelDecoder() {
    mpg123_delete(handle);
}

void LevelDecoder::Restart() {
    if (mpg123_open_feed(handle) != MPG123_OK)
        throw std::runtime_error(std::string("cannot start the MP3 decoder: ") +
                                 mpg123_strerror(handle));
}

bool LevelDecoder::Measure(const std::uint8_t* frame, std::size_t length,
                           std::int32_t samplesPerFrame, Powers& powers) {
    if (frame == nullptr || length < 4 || !Mpg123Accepts(frame) ||
        mpg123_feed(handle, frame, length) != MPG123_OK)
        return false;
    bool measured = false;
    for (;;) {
        off_t number = 0;
        unsigned char* audio = nullptr;
        std::size_t bytes = 0;
        const int result = mpg123_decode_frame(handle, &number, &audio, &bytes);
        if (result == MPG123_NEW_FORMAT)
            continue;
        if (result != MPG123_OK)
            return measured;
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        mpg123_getformat(handle, &rate, &channels, &encoding);
        const std::size_t count = bytes / sizeof(float);
        const auto perFrame = static_cast<std::size_t>(samplesPerFrame >> downSample);
        if (channels < 1 || count != perFrame * static_cast<std::size_t>(channels) ||
            perFrame % BlocksPerFrame != 0)
            return false;
        const auto* samples = reinterpret_cast<const float*>(audio);
        const std::size_t block = count / BlocksPerFrame;
        for (std::size_t i = 0; i < BlocksPerFrame; ++i)
            powers[i] = LouderChannelPower(samples + i * block, block, channels);
        measured = true;
    }
}

} // namespace snipora
