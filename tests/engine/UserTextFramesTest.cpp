/*
 * Tests SetUserTexts, which rewrites an ID3v2 tag's TXXX user text frames: it sets the given
 * values, removes the named descriptions, and gives nullopt for tags it will not rewrite. Tag,
 * Frame and UserTextFrame build input and expected bytes by hand, so each case compares whole tags
 * byte for byte.
 */
#include "engine/UserTextFrames.h"
#include "support/Mp3Bytes.h"

#include <gtest/gtest.h>

using namespace snipora;

namespace {

Bytes Tag(int version, std::uint8_t flags, const Bytes& frames) {
    // The header stores the size seven bits per byte, the synchsafe form of ID3v2, so 200 is
    // written as 0, 0, 1, 72.
    const auto size = static_cast<std::uint32_t>(frames.size());
    return Bytes{'I',
                 'D',
                 '3',
                 static_cast<std::uint8_t>(version),
                 0,
                 flags,
                 static_cast<std::uint8_t>(size >> 21 & 0x7F),
                 static_cast<std::uint8_t>(size >> 14 & 0x7F),
                 static_cast<std::uint8_t>(size >> 7 & 0x7F),
                 static_cast<std::uint8_t>(size & 0x7F)} +
           frames;
}

// A v2.3 frame (plain size) holding content.
Bytes Frame(const std::string& id, const Bytes& content) {
    // Unlike the header, a v2.3 frame size is a plain big-endian 32-bit count, followed by two
    // zero flag bytes.
    const auto size = static_cast<std::uint32_t>(content.size());
    return Text(id) +
           Bytes{static_cast<std::uint8_t>(size >> 24),
                 static_cast<std::uint8_t>(size >> 16),
                 static_cast<std::uint8_t>(size >> 8),
                 static_cast<std::uint8_t>(size),
                 0,
                 0} +
           content;
}

Bytes UserTextFrame(const std::string& description, const std::string& value) {
    // The leading zero byte selects ISO-8859-1 text. The zero after the description separates it
    // from the value.
    return Frame("TXXX", Bytes{0} + Text(description) + Bytes{0} + Text(value));
}

} // namespace

TEST(UserTextFrames, ReplacesTheNamedFramesAndKeepsEveryOtherByte) {
    const Bytes title = Frame("TIT2", Bytes{0} + Text("A title"));
    const Bytes other = UserTextFrame("SOMETHING", "else");
    const Bytes oldGain = UserTextFrame("replaygain_track_gain", "+1.00 dB");
    const std::vector<UserText> gain = {{"REPLAYGAIN_TRACK_GAIN", "-2.50 dB"}};
    const Bytes newGain = UserTextFrame("REPLAYGAIN_TRACK_GAIN", "-2.50 dB");
    struct Case {
        const char* what;
        Bytes tag;
        std::vector<UserText> texts;
        std::vector<std::string> remove;
        std::optional<Bytes> expected;
    };
    // Descriptions match regardless of case: the lower-case old frame is replaced by the
    // upper-case new one. The new frame goes after the frames kept, and trailing zero padding is
    // dropped.
    const Case cases[] = {
        {"a new tag where there was none", {}, gain, {}, Tag(3, 0, newGain)},
        {"an old value replaced, padding dropped",
         Tag(3, 0, title + oldGain + other + Bytes(64, 0)),
         gain,
         {},
         Tag(3, 0, title + other + newGain)},
        {"removed, the other frames kept",
         Tag(3, 0, title + oldGain),
         {},
         {"REPLAYGAIN_TRACK_GAIN"},
         Tag(3, 0, title)},
        {"a tag left empty is dropped", Tag(3, 0, oldGain), {}, {"REPLAYGAIN_TRACK_GAIN"}, Bytes{}},
        {"nothing to change",
         Tag(3, 0, title + Bytes(16, 0)),
         {},
         {"REPLAYGAIN_TRACK_GAIN"},
         Tag(3, 0, title + Bytes(16, 0))},
        {"ID3v2.2 is not rewritten", Tag(2, 0, Bytes(20, 0)), gain, {}, std::nullopt},
        {"nor an unsynchronised tag", Tag(3, 0x80, title), gain, {}, std::nullopt},
        {"nor one whose frame runs past its end",
         Tag(3, 0, Bytes(title.begin(), title.end() - 3)),
         gain,
         {},
         std::nullopt},
    };
    // When nothing changes, the tag comes back with its padding. A tag left with no frames becomes
    // empty bytes. A v2.2, unsynchronised or truncated tag gives nullopt.
    for (const Case& c : cases) {
        const auto result = SetUserTexts(c.tag, c.texts, c.remove);
        // Presence is checked first so a nullopt result is never dereferenced.
        ASSERT_EQ(result.has_value(), c.expected.has_value()) << c.what;
        if (result) {
            EXPECT_EQ(*result, *c.expected) << c.what;
        }
    }
}
