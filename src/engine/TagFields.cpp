/*
 * Converts between the UTF-8 texts people edit and the fixed-width ID3v1 record. BuildId3v1Tag
 * encodes each text to the ANSI code page and cuts it to its field's width. TagFieldTexts reads
 * each field back up to its first zero byte and converts it to UTF-8. The track number decides
 * whether the comment gets 28 or 30 bytes, so both directions use the ID3v1.1 layout.
 */
#include "engine/TagFields.h"

#include "base/AnsiCodePage.h"
#include "base/AsciiText.h"
#include "base/CutToBytes.h"
#include "base/IntegerText.h"

#include <algorithm>
#include <cstring>

namespace snipora {

namespace {

// The encoded text, cut by CutToBytes to width, is copied without a terminator; BuildId3v1Tag
// starts from a zeroed record, so the bytes after a shorter text stay zero.
template <std::size_t N> void Fill(char (&field)[N], std::string_view utf8, std::size_t width) {
    const std::string bytes = CutToBytes(AnsiCodePage::FromUtf8(utf8), width);
    std::memcpy(field, bytes.data(), bytes.size());
}

template <std::size_t N> std::string Text(const char (&field)[N]) {
    return TagFieldText(field, N);
}

// Text that is not a number, or a track outside 1..255, gives 0, which the record reads as no
// track: " 12 " gives 12, while "256" and "x" give 0.
std::uint8_t TrackNumber(std::string_view text) {
    const std::int64_t track = ReadInteger(Trim(text, " ")).value_or(0);
    return track >= 1 && track <= 255 ? static_cast<std::uint8_t>(track) : 0;
}

} // namespace

TId3v1Tag BuildId3v1Tag(bool include, const TTagFieldTexts& fields) {
    TId3v1Tag tag{};
    if (!include)
        return tag;
    std::memcpy(tag.Marker, "TAG", 3);
    Fill(tag.Title, fields.Title, 30);
    Fill(tag.Artist, fields.Artist, 30);
    Fill(tag.Album, fields.Album, 30);
    Fill(tag.Year, fields.Year, 4);
    tag.Track = TrackNumber(fields.Track);
    // ID3v1.1 keeps the track in the last comment byte, behind a zero byte.
    Fill(tag.Comment, fields.Comment, tag.Track ? 28 : 30);
    // The default -1 wraps to 255 here; TagFieldTexts turns any index not below Id3Genres.size()
    // back into -1.
    tag.Genre = static_cast<std::uint8_t>(fields.GenreIndex);
    return tag;
}

std::string TagFieldText(const char* field, std::size_t width) {
    const char* end = std::find(field, field + width, '\0');
    return AnsiCodePage::ToUtf8(std::string_view(field, end - field));
}

TTagFieldTexts TagFieldTexts(const TId3v1Tag& tag) {
    TTagFieldTexts fields;
    fields.Title = Text(tag.Title);
    fields.Artist = Text(tag.Artist);
    fields.Album = Text(tag.Album);
    fields.Year = Text(tag.Year);
    // A zero track byte gives an empty text rather than "0", matching what TrackNumber writes for
    // no track.
    fields.Track = tag.Track ? std::to_string(tag.Track) : std::string();
    fields.Comment = Text(tag.Comment);
    fields.GenreIndex = tag.Genre < Id3Genres.size() ? tag.Genre : -1;
    return fields;
}

} // namespace snipora
