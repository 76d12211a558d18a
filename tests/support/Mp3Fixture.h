#pragma once

#include "support/Mp3Bytes.h"

#include <QString>

#include <cstdint>
#include <string>

// The window tests' MP3 files, as the bytes a QString-named file holds: silent MPEG-1 Layer III
// frames, 128 kbit/s at 48000 Hz, so each frame is 384 bytes and 24 ms, stamped with their index
// so a clip shows which frames it took.
namespace Mp3Fixture {

constexpr int FrameBytes = 384;
constexpr int FrameMs = 24;

inline std::string Frames(int count, bool mono = false) {
    return AsText(StampedFrames({0xFF, 0xFB, 0x94, std::uint8_t(mono ? 0xC0 : 0x00)}, count));
}

using TTag = Id3v1Texts;
inline std::string Id3v1(const TTag& tag) {
    return AsText(Id3v1Tag(tag));
}

// The index a frame of the fixture carries, for the frame starting at byte `offset`.
inline int FrameIndexAt(const std::string& bytes, std::size_t offset) {
    return StampAt(bytes, offset, FrameBytes);
}

void Write(const QString& path, const std::string& bytes);
std::string Read(const QString& path);

} // namespace Mp3Fixture
