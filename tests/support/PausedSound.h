#pragma once

#include "support/TempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

// A sound put together from passages of known length and level by sox, then encoded by lame:
// the places of its pauses are known to the sample before encoding. sox runs repeatably, so its
// noise is the same on every run.
struct Passage {
    enum Kind { Tone, LeftTone, Noise, Silence } kind;
    double seconds;
    // The gain sox applies: its tone has full-scale peaks, -3 dB of power; its noise is
    // full-scale uniform, -4.8 dB of power.
    double db = 0.0;
};

inline std::string Shell(const std::string& command) {
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
    return command;
}

// Writes folder/name from the passages at the rate and channel count given, encoded with
// lame's options; returns its path.
inline std::string EncodePassages(const TempFolder& folder, const std::string& name,
                                  const std::vector<Passage>& passages, int rate, int channels,
                                  const std::string& lameOptions) {
    const std::string format =
        " -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -b 16 ";
    std::string parts;
    for (std::size_t i = 0; i < passages.size(); ++i) {
        const Passage& p = passages[i];
        const std::string part = folder / (name + "-" + std::to_string(i) + ".wav");
        const std::string seconds = std::to_string(p.seconds);
        const std::string gain = " vol " + std::to_string(p.db) + "dB";
        std::string effect;
        switch (p.kind) {
        case Passage::Tone:
            effect = "synth " + seconds + " sine 440" + gain;
            break;
        case Passage::LeftTone:
            effect = "synth " + seconds + " sine 440" + gain + (channels == 2 ? " remix 1 0" : "");
            break;
        case Passage::Noise:
            effect = "synth " + seconds + " whitenoise" + gain;
            break;
        case Passage::Silence:
            effect = "trim 0 " + seconds;
            break;
        }
        Shell("sox -R -n" + format + "'" + part + "' " + effect);
        parts += " '" + part + "'";
    }
    const std::string wav = folder / (name + ".wav");
    const std::string mp3 = folder / name;
    Shell("sox" + parts + " '" + wav + "'");
    Shell("lame --quiet " + lameOptions + " '" + wav + "' '" + mp3 + "'");
    return mp3;
}

// Where each passage starts, in samples at rate; the last entry is where the sound ends.
inline std::vector<std::int64_t> PassageStarts(const std::vector<Passage>& passages, int rate) {
    std::vector<std::int64_t> starts{0};
    for (const Passage& p : passages)
        starts.push_back(starts.back() + static_cast<std::int64_t>(p.seconds * rate + 0.5));
    return starts;
}
