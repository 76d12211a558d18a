#pragma once

#include <string>

// The real files made by lame, twolame and ffmpeg that the engine's and the player's tests use.
inline std::string Fixture(const char* name) {
    return std::string(SNIPORA_TEST_DATA) + "/" + name;
}

inline const char* const RealFiles[] = {"lame-cbr-stereo-44k.mp3", "lame-vbr-stereo-44k.mp3",
                                        "lame-cbr-mono-44k.mp3",   "lame-cbr-mpeg2-22k.mp3",
                                        "twolame-layer2-48k.mp2",  "ffmpeg-cbr-stereo-44k.mp3"};

// 8 s of stereo at 44.1 kHz, behind an ID3v2 tag and an "Info" frame.
inline const std::string EightSeconds = Fixture("lame-cbr-stereo-44k.mp3");
