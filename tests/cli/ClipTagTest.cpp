/*
 * Tests MakeClipTag, which builds a clip's ID3v2 tag from TagOptions and an optional source tag
 * and returns its bytes along with notes. Frame and Tag assemble tags by hand, with syncsafe sizes
 * in version 2.4 and plain sizes for frames in 2.3. Ids walks a result to list its frame ids in
 * order. The cases cover a new 2.4 tag, a kept 2.3 or 2.4 tag that drops whole-file frames, year
 * frames for each version, malformed source tags returned unchanged with a note, and a year that
 * is rejected.
 */
#include "cli/common/ClipTag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using snipora::MakeClipTag;
using snipora::TagOptions;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Syncsafe sizes carry 7 bits per byte with the top bit clear. For example, 300 becomes 0, 0, 2,
// 44, since 2 × 128 + 44 = 300.
Bytes SyncSafe(std::size_t size) {
    return {static_cast<std::uint8_t>(size >> 21 & 0x7F),
            static_cast<std::uint8_t>(size >> 14 & 0x7F),
            static_cast<std::uint8_t>(size >> 7 & 0x7F), static_cast<std::uint8_t>(size & 0x7F)};
}

// Big-endian with 8 bits per byte; version 2.3 uses this for frame sizes.
Bytes Plain(std::size_t size) {
    return {static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
            static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)};
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A frame header is the 4-byte id, the body size and two zero flag bytes.
Bytes Frame(int version, const std::string& id, const Bytes& body) {
    return Text(id) + (version == 4 ? SyncSafe(body.size()) : Plain(body.size())) + Bytes{0, 0} +
           body;
}

// A tag header is "ID3", the major version, revision 0 and the flags, followed by a syncsafe size
// that counts everything after the 10-byte header.
Bytes Tag(int version, std::uint8_t flags, const Bytes& frames) {
    return Text("ID3") + Bytes{static_cast<std::uint8_t>(version), 0, flags} +
           SyncSafe(frames.size()) + frames;
}

// The frame ids of a tag, in order.
std::vector<std::string> Ids(const Bytes& tag) {
    std::vector<std::string> ids;
    // Byte 3 is the major version, and only version 4 uses syncsafe frame sizes.
    const bool syncsafe = tag[3] == 4;
    // The walk stops at the first zero byte, which is taken as padding, or when no full 10-byte
    // header is left.
    for (std::size_t at = 10; at + 10 <= tag.size() && tag[at] != 0;) {
        std::size_t size = 0;
        for (std::size_t i = 0; i < 4; ++i)
            size = size << (syncsafe ? 7 : 8) | tag[at + 4 + i];
        ids.emplace_back(tag.begin() + static_cast<std::ptrdiff_t>(at),
                         tag.begin() + static_cast<std::ptrdiff_t>(at + 4));
        at += 10 + size;
    }
    return ids;
}

// A source tag as taggers leave it: texts, a picture, the whole file's length and loudness.
Bytes SourceTag(int version) {
    // Encoding byte 1 means UTF-16, and FF FE marks it little-endian. The description ends with a
    // two-byte zero.
    const Bytes utf16Description =
        Bytes{1, 0xFF, 0xFE} + Bytes{'r', 0, 'e', 0, 'p', 0, 'l', 0, 'a', 0, 'y', 0, 'g', 0,
                                     'a', 0, 'i', 0, 'n', 0, '_', 0, 't', 0, 'r', 0, 'a', 0,
                                     'c', 0, 'k', 0, '_', 0, 'g', 0, 0,   0};
    // Each text body starts with encoding byte 0, and the explicit lengths keep that leading zero
    // inside the std::string.
    return Tag(version, 0,
               Frame(version, "TIT2", Text(std::string("\0Whole", 6))) +
                   Frame(version, "APIC", Bytes(300, 0x55)) +
                   Frame(version, "TLEN",
                         Text(std::string("\0"
                                          "480000",
                                          7))) +
                   Frame(version, "TXXX", utf16Description) +
                   Frame(version, "TXXX", Text(std::string("\0REPLAYGAIN_ALBUM_GAIN\0-2 dB", 28))) +
                   Bytes(64, 0)); // padding
}

TEST(ClipTag, WithoutASourceTagHoldsTheTextsAsUtf8InVersion4) {
    TagOptions options;
    options.Title = "夜明け";
    options.Year = "1999-04";
    options.Track = 7;
    options.Genre = 17;
    const snipora::ClipTag tag = MakeClipTag(options, {});
    EXPECT_TRUE(tag.notes.empty());
    ASSERT_GE(tag.bytes.size(), 10u);
    // The new tag has no source to follow, so it must be version 2.4.
    EXPECT_EQ(tag.bytes[3], 4);
    EXPECT_EQ(Ids(tag.bytes), (std::vector<std::string>{"TIT2", "TDRC", "TRCK", "TCON"}));
    // In version 2.4, encoding byte 3 marks UTF-8, and the title must appear as this exact frame.
    const Bytes title = Frame(4, "TIT2", Bytes{3} + Text("夜明け"));
    EXPECT_NE(std::search(tag.bytes.begin(), tag.bytes.end(), title.begin(), title.end()),
              tag.bytes.end());
}

TEST(ClipTag, AKeptTagTakesTheTextsAndLosesWhatDescribesTheWholeSource) {
    TagOptions options;
    options.Title = "Zugabe";
    for (const int version : {3, 4}) {
        const snipora::ClipTag tag = MakeClipTag(options, SourceTag(version));
        EXPECT_TRUE(tag.notes.empty()) << version;
        ASSERT_GE(tag.bytes.size(), 10u);
        EXPECT_EQ(tag.bytes[3], version);
        // TLEN and one of the two TXXX frames are gone, the picture stays, and the source's TIT2
        // is replaced by one carrying the new title after the kept frames.
        EXPECT_EQ(Ids(tag.bytes), (std::vector<std::string>{"APIC", "TXXX", "TIT2"})) << version;
    }
}

// Version 2.3 readers know no TDRC: the year must replace the source's TYER, not sit beside it.
TEST(ClipTag, AKeptTagTakesTheYearInItsOwnVersionsFrames) {
    struct Case {
        int version;
        std::string year;
        std::vector<std::string> ids;
        Bytes expected; // a frame the tag must hold
    };
    // Version 2.3 writes its year frames as UTF-16 with a byte-order mark. A full date also gives
    // a TDAT of day then month, so 2020-05-06 yields "0605".
    const Case cases[] = {
        {3,
         "2020",
         {"TIT2", "TYER"},
         Frame(3, "TYER", Bytes{1, 0xFF, 0xFE, '2', 0, '0', 0, '2', 0, '0', 0})},
        {3,
         "2020-05-06",
         {"TIT2", "TYER", "TDAT"},
         Frame(3, "TDAT", Bytes{1, 0xFF, 0xFE, '0', 0, '6', 0, '0', 0, '5', 0})},
        {4, "2020-05", {"TIT2", "TDRC"}, Frame(4, "TDRC", Bytes{3} + Text("2020-05"))},
    };
    for (const Case& c : cases) {
        // The source holds TYER, TDAT and TDRC together. Only the frames for the given version and
        // date precision may remain, and each is rewritten from the new year.
        const Bytes source = Tag(c.version, 0,
                                 Frame(c.version, "TIT2", Text(std::string("\0Old", 4))) +
                                     Frame(c.version, "TYER",
                                           Text(std::string("\0"
                                                            "1999",
                                                            5))) +
                                     Frame(c.version, "TDAT",
                                           Text(std::string("\0"
                                                            "3112",
                                                            5))) +
                                     Frame(c.version, "TDRC",
                                           Text(std::string("\0"
                                                            "1999-12-31",
                                                            11))));
        TagOptions options;
        options.Year = c.year;
        const snipora::ClipTag tag = MakeClipTag(options, source);
        EXPECT_EQ(Ids(tag.bytes), c.ids) << c.version << " " << c.year;
        EXPECT_NE(
            std::search(tag.bytes.begin(), tag.bytes.end(), c.expected.begin(), c.expected.end()),
            tag.bytes.end())
            << c.version << " " << c.year;
    }
}

TEST(ClipTag, KeepsATagItCannotTakeApartAsItIsAndSaysSo) {
    TagOptions options;
    options.Title = "Zugabe";
    const Bytes frames = Frame(4, "TIT2", Text(std::string("\0Whole", 6)));
    Bytes overlong = Tag(4, 0, frames);
    // Byte 14 is the top byte of the first frame's size, just after the 10-byte header and the
    // 4-byte id.
    overlong[14] = 0x7F; // the frame's size runs past the tag's end
    // Each of these, walked as a well-formed tag, would lose the artist after the first frame.
    const Bytes artist = Frame(4, "TPE1", Text(std::string("\0Band", 5)));
    // A plain size in version 2.4 (0x00000100, 256 bytes) read as syncsafe is 128: the walk
    // would take the rest of the picture for padding.
    Bytes plainSize = Tag(4, 0, Frame(4, "APIC", Bytes(256, 0)) + artist);
    // Bytes 16 and 17 are the last two size bytes, which set the plain size 256.
    plainSize[10 + 6] = 0x01;
    plainSize[10 + 7] = 0x00;
    Bytes highBit = Tag(4, 0, Frame(4, "APIC", Bytes(255, 0x55)) + artist);
    highBit[10 + 7] = 0xFF; // a size byte no syncsafe number holds
    // Flag 0x80 marks unsynchronisation and 0x40 an extended header.
    const std::pair<const char*, Bytes> cases[] = {
        {"unsynchronised", Tag(4, 0x80, frames)},
        {"extended header", Tag(4, 0x40, frames)},
        {"version 2.2", Tag(2, 0, frames)},
        {"a frame past the end", overlong},
        {"a plain size in version 2.4", plainSize},
        {"a size byte with its top bit set", highBit},
        {"a frame after padding", Tag(4, 0, frames + Bytes(4, 0) + artist)},
        {"a frame id that is none", Tag(4, 0, Frame(4, "T\x01T2", Text("x")) + artist)}};
    for (const auto& [what, source] : cases) {
        const snipora::ClipTag tag = MakeClipTag(options, source);
        // Each of these must come back unchanged, with exactly one note that mentions the ID3v1
        // tag.
        EXPECT_EQ(tag.bytes, source) << what;
        ASSERT_EQ(tag.notes.size(), 1u) << what;
        EXPECT_NE(tag.notes[0].find("ID3v1 tag only"), std::string::npos) << what;
    }
}

// With no source tag and the year as the only option, rejecting the year leaves the tag empty, and
// only the note remains.
TEST(ClipTag, LeavesOutAYearThatIsNoDate) {
    TagOptions options;
    options.Year = "01.02.2003";
    const snipora::ClipTag tag = MakeClipTag(options, {});
    EXPECT_TRUE(tag.bytes.empty());
    ASSERT_EQ(tag.notes.size(), 1u);
    EXPECT_NE(tag.notes[0].find("no date"), std::string::npos);
}

} // namespace
