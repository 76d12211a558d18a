/*
 * Decodes a file through libmpg123 with gapless trimming off, so tests see every sample the frames
 * hold. DecodeWithMpg123 counts frames and per-channel samples from each decoded frame and records
 * the length libmpg123 announces at open. DecodeStereo16 limits output to signed 16-bit stereo and
 * keeps the interleaved samples. Each function creates, opens, closes and deletes its own handle,
 * and returns a default result when the handle or the open fails.
 */
#pragma once

#include <mpg123.h>

#include <cstdint>
#include <string>
#include <vector>

// What libmpg123 makes of a file, decoded frame by frame with nothing trimmed.
struct DecodedStream {
    bool opened = false;
    bool clean = false; // decoded to its end without an error
    long frames = 0;
    long samples = 0; // per channel
    long rate = 0;
    long announcedSamples = 0; // the length the decoder gives before decoding anything

    double Ms() const { return rate == 0 ? 0.0 : samples * 1000.0 / static_cast<double>(rate); }
};

inline DecodedStream DecodeWithMpg123(const std::string& file) {
    DecodedStream result;
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (handle == nullptr)
        return result;
    // Removing gapless keeps encoder delay and padding in the count; QUIET keeps libmpg123 from
    // printing messages.
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    if (mpg123_open(handle, file.c_str()) == MPG123_OK) {
        result.opened = true;
        result.announcedSamples = static_cast<long>(mpg123_length(handle));
        int channels = 0, encoding = 0;
        for (;;) {
            off_t frameNumber = 0;
            unsigned char* audio = nullptr;
            size_t bytes = 0;
            const int status = mpg123_decode_frame(handle, &frameNumber, &audio, &bytes);
            // NEW_FORMAT delivers no samples; the format read here gives the rate, and the channel
            // count and encoding that the sample count below divides by.
            if (status == MPG123_NEW_FORMAT) {
                mpg123_getformat(handle, &result.rate, &channels, &encoding);
                continue;
            }
            // Only DONE counts as a clean end; any other non-OK status stops the loop with clean
            // left false.
            if (status == MPG123_DONE) {
                result.clean = true;
                break;
            }
            if (status != MPG123_OK)
                break;
            ++result.frames;
            // Bytes are divided by channels times bytes per sample: a 1152-sample stereo 16-bit
            // frame gives 4608 / (2 * 2) = 1152.
            result.samples += static_cast<long>(bytes) / (channels * mpg123_encsize(encoding));
        }
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return result;
}

// The sound of a file as libmpg123 decodes it on its own: interleaved 16-bit stereo at the
// file's rate, nothing trimmed, empty when the file cannot be decoded.
struct DecodedSound {
    long rate = 0;
    std::vector<std::int16_t> samples;
};

inline DecodedSound DecodeStereo16(const std::string& file) {
    DecodedSound sound;
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (handle == nullptr)
        return sound;
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    // FORCE_STEREO, together with allowing only stereo formats below, makes mono files come out as
    // two channels, so samples interleave in pairs.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0.0);
    mpg123_format_none(handle);
    // Only these nine rates are offered, each as stereo signed 16-bit.
    for (const long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
        mpg123_format(handle, rate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(handle, file.c_str()) == MPG123_OK) {
        for (;;) {
            off_t frameNumber = 0;
            unsigned char* audio = nullptr;
            size_t bytes = 0;
            const int status = mpg123_decode_frame(handle, &frameNumber, &audio, &bytes);
            if (status == MPG123_NEW_FORMAT) {
                int channels = 0, encoding = 0;
                mpg123_getformat(handle, &sound.rate, &channels, &encoding);
                continue;
            }
            // DONE and errors both end the loop here, and nothing records which one it was; the
            // sound keeps whatever was decoded before.
            if (status != MPG123_OK)
                break;
            const auto* begin = reinterpret_cast<const std::int16_t*>(audio);
            // bytes counts bytes, so it is halved into 16-bit values, which are appended in the
            // order they come.
            sound.samples.insert(sound.samples.end(), begin, begin + bytes / sizeof(std::int16_t));
        }
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return sound;
}
