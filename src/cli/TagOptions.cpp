/*
 * Turns the command line's ID3v1 tag options into values: a track number, a genre index given by
 * number or by name, and the TId3v1Tag built from all the options. Absent options become empty
 * text, and an absent genre becomes 255.
 */
#include "cli/TagOptions.h"

#include "cli/UsageError.h"
#include "engine/TagFields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace {

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Strings of different lengths never compare equal.
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::optional<long long> ReadInteger(std::string_view text) {
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects text with anything after the number, so "12a" is not read as 12.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::uint8_t ParseTrack(std::string_view text) {
    std::string_view digits = text;
    bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+'))
        digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        throw UsageError("--track: not a number: \"" + std::string(text) + "\"");
    // Leading zeros are skipped before the digits are counted: "007" is read as 7, and "000"
    // leaves nothing, so the track is 0.
    std::size_t significant = std::min(digits.find_first_not_of('0'), digits.size());
    digits.remove_prefix(significant);
    // A negative number or more than three significant digits gives 0 rather than an error, as
    // does anything above 255, such as 256.
    if (negative || digits.size() > 3)
        return 0;
    int track = 0;
    for (char digit : digits)
        track = track * 10 + (digit - '0');
    return track <= 255 ? static_cast<std::uint8_t>(track) : 0;
}

std::uint8_t ParseGenre(std::string_view text) {
    if (std::optional<long long> number = ReadInteger(text)) {
        if (*number < 0 || *number > 255)
            throw UsageError("--genre: number out of 0..255: " + std::string(text));
        return static_cast<std::uint8_t>(*number);
    }
    // A name's position in Id3Genres is its genre number.
    for (std::size_t index = 0; index < Id3Genres.size(); ++index) {
        if (EqualIgnoringAsciiCase(text, Id3Genres[index]))
            return static_cast<std::uint8_t>(index);
    }
    throw UsageError("--genre: no such genre: \"" + std::string(text) + "\"");
}

TId3v1Tag BuildTag(const TagOptions& options) {
    snipora::TTagFieldTexts fields;
    fields.Title = options.Title.value_or("");
    fields.Artist = options.Artist.value_or("");
    fields.Album = options.Album.value_or("");
    fields.Year = options.Year.value_or("");
    fields.Comment = options.Comment.value_or("");
    fields.Track = options.Track ? std::to_string(*options.Track) : "";
    fields.GenreIndex = options.Genre.value_or(255);
    return snipora::BuildId3v1Tag(options.Wanted(), fields);
}
