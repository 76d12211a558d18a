/*
 * Builds the ID3v2 tag for one clip byte by byte. FramesOf turns the options into text frames in
 * the source tag's version, or 2.4 when there is no source tag. KeptFrames walks the source tag
 * and copies every frame that is neither replaced by those texts nor about the whole source.
 * MakeClipTag puts the kept frames first, appends the new ones and wraps them in a header. A
 * source tag whose layout the walk cannot follow comes back unchanged with a note, while
 * Id3v1Losses separately reports what the ID3v1 fields lose.
 */
#include "cli/common/ClipTag.h"

#include "base/AnsiCodePage.h"
#include "engine/OrvoMp3.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace snipora {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t HeaderSize = 10;

struct TextFrame {
    const char* id;
    std::string text;
};

// ID3v2.4 takes a timestamp only: yyyy, yyyy-MM or yyyy-MM-dd.
bool IsTimestamp(const std::string& text) {
    // 'd' stands for any ASCII digit and every other character must match itself, so month and day
    // are not range-checked: "2019-13-40" passes.
    static constexpr std::array<const char*, 3> shapes{"dddd", "dddd-dd", "dddd-dd-dd"};
    return std::any_of(shapes.begin(), shapes.end(), [&](std::string_view shape) {
        if (shape.size() != text.size())
            return false;
        for (std::size_t i = 0; i < shape.size(); ++i)
            if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i]))
                                : text[i] != shape[i])
                return false;
        return true;
    });
}

// Version 2.3 has no TDRC: its readers look for the year in TYER and the day in TDAT (ddMM).
void AddDate(std::vector<TextFrame>& frames, const std::string& timestamp, int version) {
    if (version == 4) {
        frames.push_back({"TDRC", timestamp});
        return;
    }
    frames.push_back({"TYER", timestamp.substr(0, 4)});
    // Only a full date gives a day: "2019-07-14" adds TDAT "1407" beside TYER "2019", while the
    // month of "2019-07" is not written at all.
    if (timestamp.size() == 10)
        frames.push_back({"TDAT", timestamp.substr(8, 2) + timestamp.substr(5, 2)});
}

// Frames come out in a fixed order: title, artist, album, date, track, genre, comment. Absent or
// empty texts give no frame, and a non-empty year of the wrong shape gives a note instead.
std::vector<TextFrame> FramesOf(const TagOptions& options, int version,
                                std::vector<std::string>& notes) {
    std::vector<TextFrame> frames;
    const auto add = [&](const char* id, const std::optional<std::string>& text) {
        if (text && !text->empty())
            frames.push_back({id, *text});
    };
    add("TIT2", options.Title);
    add("TPE1", options.Artist);
    add("TALB", options.Album);
    if (options.Year && IsTimestamp(*options.Year))
        AddDate(frames, *options.Year, version);
    else if (options.Year && !options.Year->empty())
        notes.push_back("--year: \"" + *options.Year +
                        "\" is no date an ID3v2 tag takes (yyyy, yyyy-mm or yyyy-mm-dd); left "
                        "out of it");
    if (options.Track && *options.Track > 0)
        frames.push_back({"TRCK", std::to_string(*options.Track)});
    // Genre is an index into Id3Genres and the frame carries the name found there; an index past
    // its end is dropped without a note.
    if (options.Genre && *options.Genre < Id3Genres.size())
        frames.push_back({"TCON", Id3Genres[*options.Genre]});
    add("COMM", options.Comment);
    return frames;
}

// Writes four bytes big-endian from at, which must already exist. Syncsafe uses seven bits per
// byte with the top bit clear: 300 becomes 00 00 02 2C, while plain gives 00 00 01 2C.
void PutSize(Bytes& bytes, std::size_t at, std::uint32_t size, bool syncsafe) {
    for (int i = 0; i < 4; ++i) {
        const int shift = (3 - i) * (syncsafe ? 7 : 8);
        bytes[at + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>((size >> shift) & (syncsafe ? 0x7F : 0xFF));
    }
}

// The inverse of PutSize. It does not mask the top bit; KeptFrames rejects a 2.4 frame size with
// that bit set before reading it.
std::uint32_t SizeAt(std::span<const std::uint8_t> bytes, std::size_t at, bool syncsafe) {
    std::uint32_t size = 0;
    for (std::size_t i = 0; i < 4; ++i)
        size = (size << (syncsafe ? 7 : 8)) | bytes[at + i];
    return size;
}

// Version 2.4 texts are UTF-8; 2.3 knows only UTF-16, with a byte order mark.
Bytes Encoded(const std::string& utf8, int version) {
    if (version == 4) {
        Bytes bytes{3};
        bytes.insert(bytes.end(), utf8.begin(), utf8.end());
        return bytes;
    }
    Bytes bytes{1, 0xFF, 0xFE};
    const auto unit = [&](std::uint32_t u) {
        bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length: 110xxxxx gives 2, 1110xxxx gives 3, and anything else
        // from 0x80 up gives 4. The mask keeps the lead's payload: 0x1F, 0x0F or 0x07.
        const int length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : 4;
        std::uint32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(length);
        // Points past the Basic Multilingual Plane become a surrogate pair: U+1F600 less 0x10000
        // is 0xF600, giving D83D then DE00, each written low byte first after the FF FE mark.
        if (point >= 0x10000) {
            point -= 0x10000;
            unit(0xD800 | (point >> 10));
            unit(0xDC00 | (point & 0x3FF));
        } else {
            unit(point);
        }
    }
    return bytes;
}

Bytes FrameBytes(const TextFrame& frame, int version) {
    Bytes body = Encoded(frame.text, version);
    if (std::string_view(frame.id) == "COMM") {
        // A language no one claims, and an empty description, before the text.
        const Bytes text(body.begin() + 1, body.end());
        body.resize(1);
        body.insert(body.end(), {'X', 'X', 'X'});
        if (version == 4)
            body.push_back(0);
        else
            body.insert(body.end(), {0xFF, 0xFE, 0, 0});
        body.insert(body.end(), text.begin(), text.end());
    }
    Bytes bytes(frame.id, frame.id + 4);
    bytes.resize(HeaderSize);
    PutSize(bytes, 4, static_cast<std::uint32_t>(body.size()), version == 4);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

Bytes Tag(int version, const Bytes& frames) {
    // The tag size is syncsafe in both versions and counts only the frames after the ten header
    // bytes; no flags and no padding are written.
    Bytes tag{'I', 'D', '3', static_cast<std::uint8_t>(version), 0, 0, 0, 0, 0, 0};
    PutSize(tag, 6, static_cast<std::uint32_t>(frames.size()), true);
    tag.insert(tag.end(), frames.begin(), frames.end());
    return tag;
}

// A source frame is dropped if it describes the whole source, if it holds a date while a new date
// is given, or if one of ours has its ID. Matching is by ID alone, so a new COMM drops every
// source COMM whatever its language or description.
bool Replaced(std::string_view id, const std::vector<TextFrame>& ours) {
    // The length, seek tables, next tag's offset and the track's loudness describe the whole
    // source: false for a clip of it.
    for (const char* whole : {"TLEN", "MLLT", "ASPI", "SEEK", "RVA2", "RVAD"})
        if (id == whole)
            return true;
    const auto given = [&](std::string_view ourId) {
        return std::any_of(ours.begin(), ours.end(),
                           [&](const TextFrame& frame) { return ourId == frame.id; });
    };
    // A new date replaces every frame of the old one, in either version's spelling: a reader
    // would otherwise find the source's year beside it, or only the source's.
    if (given("TDRC") || given("TYER")) {
        for (const char* date : {"TDRC", "TYER", "TDAT", "TIME", "TRDA"})
            if (id == date)
                return true;
    }
    return given(id);
}

// The ASCII letters a TXXX frame's description begins with, in any of its encodings.
std::string DescriptionStart(std::span<const std::uint8_t> body, std::size_t letters) {
    std::string text;
    if (body.empty())
        return text;
    const std::uint8_t encoding = body[0];
    std::size_t at = 1;
    std::size_t step = encoding == 1 || encoding == 2 ? 2 : 1;
    bool littleEndian = false;
    // Encoding 1 opens with a byte order mark: FF FE reads little-endian and anything else
    // big-endian. Encoding 2 has no mark and is read big-endian from byte 1.
    if (encoding == 1 && body.size() >= 3) {
        littleEndian = body[1] == 0xFF && body[2] == 0xFE;
        at = 3;
    }
    for (; at + step - 1 < body.size() && text.size() < letters; at += step) {
        const std::uint8_t low = step == 1 ? body[at] : body[at + (littleEndian ? 0 : 1)];
        const std::uint8_t high = step == 1 ? 0 : body[at + (littleEndian ? 1 : 0)];
        if (high != 0 || low == 0)
            break;
        text += static_cast<char>(std::toupper(low));
    }
    return text;
}

bool IsTrackLoudness(std::span<const std::uint8_t> body) {
    // The description is uppercased before the compare, so any case matches; REPLAYGAIN_ALBUM_
    // descriptions do not match and stay.
    static constexpr std::string_view Prefix = "REPLAYGAIN_TRACK_";
    return DescriptionStart(body, Prefix.size()) == Prefix;
}

bool IsFrameId(std::string_view id) {
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

bool IsSyncsafe(std::span<const std::uint8_t> size) {
    return std::all_of(size.begin(), size.end(), [](std::uint8_t byte) { return byte < 0x80; });
}

// The source tag's frames that stay, or none when the tag cannot be taken apart safely.
std::optional<Bytes> KeptFrames(std::span<const std::uint8_t> tag, int version,
                                const std::vector<TextFrame>& ours) {
    // Flag 0x80 marks a tag unsynchronised as a whole and 0x40 an extended header. The caller
    // guarantees at least the ten header bytes.
    if ((version != 3 && version != 4) || (tag[5] & 0xC0) != 0)
        return std::nullopt;
    // The walk ends at the declared size or at the end of the data, whichever comes first. Fewer
    // than ten bytes left end it without a frame.
    const std::size_t end = std::min<std::size_t>(tag.size(), HeaderSize + SizeAt(tag, 6, true));
    Bytes kept;
    for (std::size_t at = HeaderSize; at + HeaderSize <= end;) {
        // Padding is zeros to the end; anything else there is a frame this walk misread.
        if (tag[at] == 0) {
            if (std::any_of(tag.begin() + static_cast<std::ptrdiff_t>(at),
                            tag.begin() + static_cast<std::ptrdiff_t>(end),
                            [](std::uint8_t byte) { return byte != 0; }))
                return std::nullopt;
            break;
        }
        const std::string_view id(reinterpret_cast<const char*>(&tag[at]), 4);
        // A frame's size read wrongly (some taggers write plain sizes into version 2.4) would
        // cut one frame short and drop the next: such a tag is kept whole instead.
        if (!IsFrameId(id) || (version == 4 && !IsSyncsafe(tag.subspan(at + 4, 4))))
            return std::nullopt;
        const std::size_t size = SizeAt(tag, at + 4, version == 4);
        if (at + HeaderSize + size > end)
            return std::nullopt;
        const std::span<const std::uint8_t> body = tag.subspan(at + HeaderSize, size);
        if (!Replaced(id, ours) && !(id == "TXXX" && IsTrackLoudness(body)))
            kept.insert(kept.end(), tag.begin() + static_cast<std::ptrdiff_t>(at),
                        tag.begin() + static_cast<std::ptrdiff_t>(at + HeaderSize + size));
        at += HeaderSize + size;
    }
    return kept;
}

} // namespace

ClipTag MakeClipTag(const TagOptions& options, std::span<const std::uint8_t> sourceTag) {
    ClipTag clip;
    // The source's major version byte picks the version. A version 2 source still gets frames
    // built, but KeptFrames refuses it, so the tag is copied whole.
    const int version = sourceTag.size() >= HeaderSize ? sourceTag[3] : 4;
    const std::vector<TextFrame> ours = FramesOf(options, version, clip.notes);
    Bytes frames;
    if (sourceTag.size() >= HeaderSize) {
        const std::optional<Bytes> kept = KeptFrames(sourceTag, version, ours);
        if (!kept) {
            clip.bytes.assign(sourceTag.begin(), sourceTag.end());
            clip.notes.push_back("the source's ID3v2 tag is kept as it is (its form is not one "
                                 "the texts can be put into); they go to the ID3v1 tag only");
            return clip;
        }
        frames = *kept;
    }
    for (const TextFrame& frame : ours) {
        const Bytes bytes = FrameBytes(frame, version);
        frames.insert(frames.end(), bytes.begin(), bytes.end());
    }
    // A tag must hold a frame; an empty --year alone asks for none.
    if (!frames.empty())
        clip.bytes = Tag(version, frames);
    return clip;
}

// Each given text gets at most one line. A character the code page cannot hold is reported first;
// only otherwise is its length in code-page bytes compared to the field. Track and genre are not
// checked.
std::vector<std::string> Id3v1Losses(const TagOptions& options) {
    struct Field {
        const char* option;
        const std::optional<std::string>& text;
        std::size_t width;
    };
    // ID3v1.1 keeps the track in the comment field's last two bytes, leaving 28 for the text when
    // a track is given.
    const std::size_t commentWidth = options.Track && *options.Track > 0 ? 28 : 30;
    const Field fields[] = {{"--title", options.Title, 30},
                            {"--artist", options.Artist, 30},
                            {"--album", options.Album, 30},
                            {"--year", options.Year, 4},
                            {"--comment", options.Comment, commentWidth}};
    std::vector<std::string> losses;
    for (const Field& field : fields) {
        if (!field.text)
            continue;
        if (!AnsiCodePage::CanHold(*field.text))
            losses.push_back(std::string(field.option) + ": the ID3v1 tag cannot hold some of \"" +
                             *field.text + "\" in code page " +
                             std::to_string(AnsiCodePage::Number()) + "; they become '?' there");
        else if (AnsiCodePage::FromUtf8(*field.text).size() > field.width)
            losses.push_back(std::string(field.option) + ": \"" + *field.text +
                             "\" is cut to the ID3v1 tag's " + std::to_string(field.width) +
                             " bytes");
    }
    return losses;
}

} // namespace snipora
