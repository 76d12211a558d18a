#pragma once

#include "support/ToolRun.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// What ffmpeg plays of a file: interleaved 16-bit samples at the file's rate and channel count,
// the encoder delay and padding an information frame declares dropped as ffmpeg drops them.
// The format is named, as ffmpeg does not recognise every file of a few frames as MP3.
struct FfmpegAudio {
    bool decoded = false;
    std::vector<std::int16_t> samples;
};

inline bool FfmpegInstalled() {
    static const bool installed = std::system("ffmpeg -version >/dev/null 2>&1") == 0;
    return installed;
}

inline FfmpegAudio DecodeWithFfmpeg(const std::string& file) {
    FfmpegAudio result;
    const std::string command = "ffmpeg -nostdin -v error -f mp3 -i " + ShellQuoted(file) +
                                " -f s16le -acodec pcm_s16le - 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::int16_t buffer[8192];
    std::size_t read = 0;
    while ((read = std::fread(buffer, sizeof buffer[0], std::size(buffer), pipe)) > 0)
        result.samples.insert(result.samples.end(), buffer, buffer + read);
    result.decoded = pclose(pipe) == 0;
    return result;
}
