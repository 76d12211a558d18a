#pragma once

#include <mpg123.h>

#include <cstdint>
#include <string>
#include <vector>

// What libmpg123 plays of a file with its default settings and gapless decoding: the encoder
// delay and padding an information frame declares are dropped.
struct GaplessAudio {
    bool opened = false;
    bool clean = false; // decoded to its end without an error
    long rate = 0;
    int channels = 0;
    long announced = -1;               // the length libmpg123 gives after opening, without scanning
    std::vector<std::int16_t> samples; // interleaved

    long Length() const { return channels == 0 ? 0 : static_cast<long>(samples.size()) / channels; }
};

inline GaplessAudio DecodeGapless(const std::string& file) {
    GaplessAudio result;
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (handle == nullptr)
        return result;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(handle, file.c_str()) == MPG123_OK) {
        result.opened = true;
        result.announced = static_cast<long>(mpg123_length(handle));
        int encoding = 0;
        mpg123_getformat(handle, &result.rate, &result.channels, &encoding);
        unsigned char buffer[16384];
        for (;;) {
            size_t bytes = 0;
            const int status = mpg123_read(handle, buffer, sizeof buffer, &bytes);
            const auto* audio = reinterpret_cast<const std::int16_t*>(buffer);
            result.samples.insert(result.samples.end(), audio, audio + bytes / 2);
            if (status == MPG123_DONE) {
                result.clean = true;
                break;
            }
            if (status != MPG123_OK && status != MPG123_NEW_FORMAT)
                break;
        }
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return result;
}
