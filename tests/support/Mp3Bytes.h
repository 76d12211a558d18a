#pragma once

#include "engine/MpegFrame.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

// MP3 files built byte by byte, so a test shows exactly the stream it feeds the engine.
using Bytes = std::vector<std::uint8_t>;
using Header = std::array<std::uint8_t, 4>;

// MPEG-1 layer III, 128 kbit/s, joint stereo: 417-byte frames of 1152 samples at 44.1 kHz and
// 384-byte frames of 24 ms at 48 kHz.
constexpr Header Mpeg1At44k = {0xFF, 0xFB, 0x90, 0x44};
constexpr Header Mpeg1At48k = {0xFF, 0xFB, 0x94, 0x44};

inline Bytes& operator+=(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
    return to;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
    return a += b;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all += part;
    return all;
}

inline Bytes Repeat(const Bytes& unit, int times) {
    Bytes all;
    for (int i = 0; i < times; ++i)
        all += unit;
    return all;
}

inline Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

inline std::string AsText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A frame filled with its id, so a clip shows which frames it took.
inline Bytes Frame(const Header& header, std::uint8_t id) {
    const auto info = snipora::ReadFrameHeader(header.data());
    if (!info)
        throw std::invalid_argument("not a frame header");
    Bytes frame(static_cast<std::size_t>(info->length), id);
    std::memcpy(frame.data(), header.data(), 4);
    return frame;
}

inline Bytes Frames(const Header& header, int count, int firstId = 0) {
    Bytes all;
    for (int i = 0; i < count; ++i)
        all += Frame(header, static_cast<std::uint8_t>(firstId + i));
    return all;
}

// Side information and main data all zero: a frame a decoder plays as silence, in every layer.
inline Bytes SilentFrame(const Header& header) {
    return Frame(header, 0);
}

// Silent frames whose last four bytes hold their index, for clips of more than 256 frames.
inline Bytes StampedFrames(const Header& header, int count) {
    Bytes all;
    for (int index = 0; index < count; ++index) {
        Bytes frame = SilentFrame(header);
        for (int i = 0; i < 4; ++i)
            frame[frame.size() - 4 + i] = static_cast<std::uint8_t>(index >> (24 - 8 * i));
        all += frame;
    }
    return all;
}

// The index a stamped frame of frameBytes carries, for the frame starting at `offset`.
template <class ByteString>
int StampAt(const ByteString& bytes, std::size_t offset, std::size_t frameBytes) {
    int index = 0;
    for (std::size_t i = 0; i < 4; ++i)
        index = (index << 8) | static_cast<std::uint8_t>(bytes[offset + frameBytes - 4 + i]);
    return index;
}

inline Bytes VbrInfoFrame(const Header& header, const char* marker, std::size_t offset) {
    Bytes frame = Frame(header, 0);
    std::memcpy(frame.data() + offset, marker, 4);
    return frame;
}

// An ID3v2 tag of `size` bytes after its header, filled with non-zero bytes.
inline Bytes Id3v2Tag(std::int32_t size) {
    Bytes tag = {'I',
                 'D',
                 '3',
                 4,
                 0,
                 0,
                 static_cast<std::uint8_t>(size >> 21 & 0x7F),
                 static_cast<std::uint8_t>(size >> 14 & 0x7F),
                 static_cast<std::uint8_t>(size >> 7 & 0x7F),
                 static_cast<std::uint8_t>(size & 0x7F)};
    tag.resize(tag.size() + static_cast<std::size_t>(size), 'x');
    return tag;
}

// The texts of an ID3v1 tag as bytes of the file; an ID3v1.1 tag when Track is not 0.
struct Id3v1Texts {
    std::string Title, Artist, Album, Year, Comment;
    std::uint8_t Track = 0;
    std::uint8_t Genre = 255;
};

inline Bytes Id3v1Tag(const Id3v1Texts& texts) {
    Bytes tag(128, 0);
    const auto put = [&](std::size_t offset, const std::string& text, std::size_t width) {
        std::copy_n(text.begin(), std::min(text.size(), width), tag.begin() + offset);
    };
    put(0, "TAG", 3);
    put(3, texts.Title, 30);
    put(33, texts.Artist, 30);
    put(63, texts.Album, 30);
    put(93, texts.Year, 4);
    put(97, texts.Comment, texts.Track ? 28 : 30);
    if (texts.Track)
        tag[126] = texts.Track;
    tag[127] = texts.Genre;
    return tag;
}

// A tag whose comment is 28 'c' followed by two raw bytes: zero and a track number make it
// ID3v1.1; a non-zero byte 125 keeps it ID3v1.0.
inline Bytes Id3v1Tag(const std::string& title, std::uint8_t byte125, std::uint8_t byte126,
                      std::uint8_t genre) {
    Id3v1Texts texts;
    texts.Title = title;
    texts.Comment = std::string(28, 'c');
    texts.Genre = genre;
    Bytes tag = Id3v1Tag(texts);
    tag[125] = byte125;
    tag[126] = byte126;
    return tag;
}

inline Bytes ApeFooter() {
    Bytes footer = Text("APETAGEX");
    footer.resize(32, 0);
    return footer;
}
