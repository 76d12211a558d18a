#pragma once

#include <mpg123.h>

#include <string>
#include <vector>

// A file's sound as libmpg123 decodes it in float, interleaved at its own channel count, nothing
// trimmed: a gain applied in the frames shows in it as an exact factor.
struct FloatSound {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;
};

inline FloatSound DecodeFloat(const std::string& file) {
    FloatSound sound;
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (handle == nullptr)
        return sound;
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT, 0.0);
    if (mpg123_open(handle, file.c_str()) == MPG123_OK) {
        for (;;) {
            off_t frameNumber = 0;
            unsigned char* audio = nullptr;
            size_t bytes = 0;
            const int status = mpg123_decode_frame(handle, &frameNumber, &audio, &bytes);
            if (status == MPG123_NEW_FORMAT) {
                int encoding = 0;
                mpg123_getformat(handle, &sound.rate, &sound.channels, &encoding);
                continue;
            }
            if (status != MPG123_OK)
                break;
            const auto* begin = reinterpret_cast<const float*>(audio);
            sound.samples.insert(sound.samples.end(), begin, begin + bytes / sizeof(float));
        }
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return sound;
}
