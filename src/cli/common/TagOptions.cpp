/*
 * Reads the --track and --genre values and turns a TagOptions into the ID3v1 record. ParseTrack
 * and ParseGenre each check one argument. BuildTag gathers every given field as text, empty when
 * absent, for BuildId3v1Tag.
 */
#include "cli/common/TagOptions.h"

#include "base/AsciiText.h"
#include "base/IntegerText.h"
#include "cli/common/UsageError.h"
#include "engine/TagFields.h"

#include <string>

namespace snipora {

std::uint8_t ParseTrack(std::string_view text) {
    const std::optional<std::int64_t> track = ReadInteger(text);
    if (!track)
        throw UsageError("not a number: \"" + std::string(text) + "\"");
    // A number outside 1..255 is not refused: "0", "300" and "-4" all give 0, no track number.
    return *track >= 1 && *track <= 255 ? static_cast<std::uint8_t>(*track) : 0;
}

std::uint8_t ParseGenre(std::string_view text) {
    if (const std::optional<std::int64_t> number = ReadInteger(text)) {
        if (*number < 0 || *number > 255)
            throw UsageError("number out of 0..255: " + std::string(text));
        return static_cast<std::uint8_t>(*number);
    }
    // A number was already tried above, so a text of digits never reaches the names. The byte
    // returned is the name's index in Id3Genres.
    for (std::size_t index = 0; index < Id3Genres.size(); ++index) {
        if (EqualIgnoringAsciiCase(text, Id3Genres[index]))
            return static_cast<std::uint8_t>(index);
    }
    throw UsageError("no such genre: \"" + std::string(text) + "\"");
}

TId3v1Tag BuildTag(const TagOptions& options) {
    TTagFieldTexts fields;
    fields.Title = options.Title.value_or("");
    fields.Artist = options.Artist.value_or("");
    fields.Album = options.Album.value_or("");
    fields.Year = options.Year.value_or("");
    fields.Comment = options.Comment.value_or("");
    // A track of 0 from ParseTrack still has a value, so it is passed as the text "0".
    fields.Track = options.Track ? std::to_string(*options.Track) : "";
    // 255 stands in when no genre was given.
    fields.GenreIndex = options.Genre.value_or(255);
    return BuildId3v1Tag(options.Wanted(), fields);
}

} // namespace snipora
