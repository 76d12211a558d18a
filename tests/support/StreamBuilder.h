/*
 * Builds MP3 byte streams by hand for tests. Frames take their size from their own header through
 * ReadFrameHeader and are filled with an id byte; VBR marker frames, ID3v2, ID3v1 and APE tags are
 * built the same way and joined with operator+= and Concat. TempDir gives a test a fresh folder
 * that is removed with its contents, and WriteFile and ReadFile move byte strings in and out of
 * it.
 */
#pragma once

#include "engine/MpegFrame.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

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

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all += part;
    return all;
}

inline Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// A frame filled with its id, so a clip shows which frames it took.
inline Bytes Frame(const Header& header, std::uint8_t id) {
    // The length comes from the header itself, so a header that does not parse throws instead of
    // yielding a frame of the wrong size.
    const auto info = ReadFrameHeader(header.data());
    if (!info)
        throw std::invalid_argument("not a frame header");
    Bytes frame(static_cast<std::size_t>(info->length), id);
    // The id fills the whole frame first, so the header is copied back over the first four bytes.
    std::memcpy(frame.data(), header.data(), 4);
    return frame;
}

inline Bytes Frames(const Header& header, int count, int firstId = 0) {
    Bytes all;
    for (int i = 0; i < count; ++i)
        all += Frame(header, static_cast<std::uint8_t>(firstId + i));
    return all;
}

inline Bytes VbrInfoFrame(const Header& header, const char* marker, std::size_t offset) {
    // The marker's four bytes go at offset inside an otherwise zero-filled frame, so offset plus
    // four must stay within the frame's length.
    Bytes frame = Frame(header, 0);
    std::memcpy(frame.data() + offset, marker, 4);
    return frame;
}

// An ID3v2 tag of `size` bytes after its header, filled with non-zero bytes.
inline Bytes Id3v2Tag(std::int32_t size) {
    // The size is stored as four 7-bit bytes, highest first: 1000 becomes 0, 0, 7, 104.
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
    // The body after the 10-byte header is filled with 'x', so the whole tag is size + 10 bytes.
    tag.resize(tag.size() + static_cast<std::size_t>(size), 'x');
    return tag;
}

inline Bytes Id3v1Tag(const std::string& title, std::uint8_t track125, std::uint8_t track126,
                      std::uint8_t genre) {
    Bytes tag(128, 0);
    std::memcpy(tag.data(), "TAG", 3);
    // The title starts at offset 3, and the remaining bytes of its 30-byte field stay zero.
    std::memcpy(tag.data() + 3, title.data(), title.size());
    // Bytes 97 to 124 are 'c'; the next two are set by the caller, so a zero at 125 and a track
    // number at 126 make the tag ID3v1.1.
    std::memset(tag.data() + 97, 'c', 28);
    tag[125] = track125;
    tag[126] = track126;
    tag[127] = genre;
    return tag;
}

inline Bytes ApeFooter() {
    Bytes footer = Text("APETAGEX");
    // The 8-byte marker is padded with zeros to the 32-byte footer size, so every other field is
    // zero.
    footer.resize(32, 0);
    return footer;
}

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "snipora-XXXXXX").string();
        // mkdtemp replaces the trailing X's in place, which is why pattern is a mutable string and
        // becomes the path afterwards.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    // remove_all deletes everything written into the folder; copying is deleted, so only one
    // object removes it.
    ~TempDir() { std::filesystem::remove_all(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // This uses std::filesystem's operator/, which inserts the separator between the folder and
    // the name.
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    std::filesystem::path path;
};

inline std::string WriteFile(const std::string& name, const Bytes& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // and the name is returned either way.
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return name;
}

inline Bytes ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
