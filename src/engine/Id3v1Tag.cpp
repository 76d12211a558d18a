/*
 * Converts between the 128-byte ID3v1 block and TId3v1Tag, writing the ID3v1.1 track byte only
 * when a track is set. Everything before the comment moves as raw bytes, so the struct's fields up
 * to Comment must lie exactly as in the tag.
 */
#include "engine/Id3v1Tag.h"

#include <cstddef>
#include <cstring>

namespace snipora {

namespace {

constexpr std::size_t TextBytes = offsetof(TId3v1Tag, Track); // marker to comment: 127
constexpr std::size_t CommentPos = offsetof(TId3v1Tag, Comment);
constexpr std::size_t TrackZeroPos = 125;
constexpr std::size_t TrackPos = 126;
constexpr std::size_t GenrePos = 127;

} // namespace

TId3v1Tag DecodeId3v1Tag(const std::array<std::uint8_t, 128>& bytes) {
    TId3v1Tag tag{};
    // The fields before the comment are copied straight from the block.
    std::memcpy(&tag, bytes.data(), CommentPos);
    if (bytes[TrackZeroPos] == 0) {
        // A zero at 125 marks ID3v1.1: the comment ends there and 126 holds the track.
        std::memcpy(tag.Comment, bytes.data() + CommentPos, TrackZeroPos - CommentPos);
        tag.Track = bytes[TrackPos];
    } else {
        // Otherwise the comment takes its whole field, and Track keeps the zero from tag{}.
        std::memcpy(tag.Comment, bytes.data() + CommentPos, sizeof tag.Comment);
    }
    tag.Genre = bytes[GenrePos];
    return tag;
}

std::array<std::uint8_t, 128> EncodeId3v1Tag(const TId3v1Tag& tag) {
    std::array<std::uint8_t, 128> bytes{};
    // Raw copy up to the Track field, comment bytes at 125 and 126 included.
    std::memcpy(bytes.data(), &tag, TextBytes);
    // Only a nonzero track gives the ID3v1.1 form, cutting the comment's last two bytes; track
    // zero keeps the comment whole.
    if (tag.Track != 0) {
        bytes[TrackZeroPos] = 0;
        bytes[TrackPos] = tag.Track;
    }
    bytes[GenrePos] = tag.Genre;
    return bytes;
}

} // namespace snipora
