/*
 * Tests RenderId3v2, which builds a piece's ID3v2 tag from a source tag's bytes, the cue texts, a
 * track number and total, and an output version, and ReadLeadingId3v2, which takes the tag at the
 * front of a file. Each render test puts the rendered bytes in front of audio frames stripped of
 * the fixture's own tag, writes them to a temporary file and reads that back with TagLib or
 * ffprobe. What is checked is therefore what a reader makes of the tag, not the tag's bytes.
 * Source tags are built with TagLib in v3 and v4, so every pairing of source and output version is
 * covered.
 */
#include "cli/pieces/Id3v2Render.h"
#include "engine/LeadingTag.h"

#include "base/FileFailure.h"
#include "support/RealFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/privateframe.h>
#include <taglib/relativevolumeframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unsynchronizedlyricsframe.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using snipora::Id3v2Version;
using snipora::PieceTags;
using snipora::RenderId3v2;

namespace {

// Non-ASCII title, performer and album check that the texts come through UTF-8 unchanged in both
// output versions; the year is given as text and must read back as the number 1999.
const PieceTags CueTags{"Grüße aus 日本", "Die Ärzte", "Composer", "Über Alles", "1999", "Folk"};

// Fixed, varied bytes built the same on every call, so a picture read back can be compared with a
// fresh call rather than a stored copy.
TagLib::ByteVector PictureBytes() {
    TagLib::ByteVector bytes;
    for (int i = 0; i < 5000; ++i)
        bytes.append(static_cast<char>((i * 7919) % 251));
    return bytes;
}

// A source tag as a tagger leaves it: texts the pieces replace, and frames they must keep.
Bytes SourceTag(TagLib::ID3v2::Version version) {
    // The four texts are ones the pieces replace; the picture, lyrics and private frames must pass
    // through untouched, and TLEN must be dropped.
    TagLib::ID3v2::Tag tag;
    tag.setTitle("Whole Mix");
    tag.setArtist("Old Artist");
    tag.setAlbum("Old Album");
    tag.setGenre("Old Genre");
    auto picture = std::make_unique<TagLib::ID3v2::AttachedPictureFrame>();
    picture->setMimeType("image/png");
    picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    picture->setPicture(PictureBytes());
    tag.addFrame(picture.release());
    auto lyrics = std::make_unique<TagLib::ID3v2::UnsynchronizedLyricsFrame>(TagLib::String::UTF8);
    lyrics->setText(TagLib::String("la la lä", TagLib::String::UTF8));
    tag.addFrame(lyrics.release());
    auto own = std::make_unique<TagLib::ID3v2::PrivateFrame>();
    own->setOwner("org.example");
    // The explicit length of 4 keeps the leading zero byte, which a plain string constructor would
    // stop at.
    own->setData(TagLib::ByteVector("\x00\x01\x02\xFF", 4));
    tag.addFrame(own.release());
    auto length = std::make_unique<TagLib::ID3v2::TextIdentificationFrame>("TLEN");
    length->setText("480000");
    tag.addFrame(length.release());
    // Rendered in the requested version so the same frames can be offered to RenderId3v2 as either
    // v3 or v4 input.
    const TagLib::ByteVector rendered = tag.render(version);
    return Bytes(rendered.begin(), rendered.end());
}

// Audio frames without the fixture's own tag, so the file read back holds only ours.
Bytes AudioFrames() {
    // ReadLeadingId3v2 gives the fixture's tag bytes, so its size is where the audio begins.
    const Bytes whole = ReadFile(EightSeconds);
    const std::size_t tagSize = snipora::ReadLeadingId3v2(EightSeconds).size();
    return Bytes(whole.begin() + static_cast<std::ptrdiff_t>(tagSize), whole.end());
}

std::string FrameText(TagLib::ID3v2::Tag& tag, const char* id) {
    // frameListMap's operator[] gives an empty list for an absent id, and the empty string then
    // stands for a missing frame.
    const auto& frames = tag.frameListMap()[id];
    return frames.isEmpty() ? "" : frames.front()->toString().to8Bit(true);
}

// One pairing of the version the source tag is written in with the version RenderId3v2 is asked
// for.
struct VersionCase {
    TagLib::ID3v2::Version source;
    Id3v2Version rendered;
};

TEST(RenderId3v2, ReplacesTheGivenTextsAndKeepsEveryOtherFrame) {
    // All four pairings, so a frame that changes between versions (year, for one) is converted
    // both ways.
    const VersionCase cases[] = {{TagLib::ID3v2::v4, Id3v2Version::V4},
                                 {TagLib::ID3v2::v4, Id3v2Version::V3},
                                 {TagLib::ID3v2::v3, Id3v2Version::V4},
                                 {TagLib::ID3v2::v3, Id3v2Version::V3}};
    const Bytes audio = AudioFrames();
    for (const VersionCase& c : cases) {
        // Labels each failure with its pairing, since all four run in one test.
        SCOPED_TRACE(std::to_string(int(c.source)) + " -> " + std::to_string(int(c.rendered)));
        TempFolder folder;
        // Track 2 of 12 must come out as the TRCK text "2/12".
        const Bytes tagBytes = RenderId3v2(SourceTag(c.source), CueTags, {2, 12}, c.rendered);
        ASSERT_GE(tagBytes.size(), 10u);
        // An ID3v2 header begins with the three bytes "ID3", and its fourth byte is the major
        // version, so the enum's value must equal that number.
        EXPECT_EQ(AsText(Bytes(tagBytes.begin(), tagBytes.begin() + 3)), "ID3");
        EXPECT_EQ(tagBytes[3], static_cast<int>(c.rendered));
        const std::string path = WriteFile(folder / "piece.mp3", tagBytes + audio);

        // False stops TagLib reading audio properties; only the tag is needed.
        TagLib::MPEG::File file(path.c_str(), false);
        TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->title().to8Bit(true), CueTags.title);
        EXPECT_EQ(tag->artist().to8Bit(true), CueTags.performer);
        EXPECT_EQ(tag->album().to8Bit(true), CueTags.album);
        EXPECT_EQ(tag->genre().to8Bit(true), CueTags.genre);
        EXPECT_EQ(tag->year(), 1999u);
        EXPECT_EQ(FrameText(*tag, "TRCK"), "2/12");
        EXPECT_EQ(FrameText(*tag, "TCOM"), "Composer");
        // Exactly one TIT2: the new title replaces the old one instead of being added beside it.
        EXPECT_EQ(tag->frameListMap()["TIT2"].size(), 1u);
        // The whole mix's length would be a false length for a piece.
        EXPECT_TRUE(tag->frameListMap()["TLEN"].isEmpty());

        const auto pictures = tag->frameListMap()["APIC"];
        ASSERT_EQ(pictures.size(), 1u);
        // dynamic_cast confirms TagLib parsed the frame as a picture, not as an unknown frame
        // holding raw bytes.
        const auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(pictures.front());
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->picture() == PictureBytes());
        EXPECT_EQ(picture->mimeType(), "image/png");
        EXPECT_EQ(FrameText(*tag, "USLT"), "la la lä");
        const auto own = tag->frameListMap()["PRIV"];
        ASSERT_EQ(own.size(), 1u);
        // Private data is compared byte for byte, including the zero and 0xFF bytes.
        EXPECT_TRUE(dynamic_cast<TagLib::ID3v2::PrivateFrame*>(own.front())->data() ==
                    TagLib::ByteVector("\x00\x01\x02\xFF", 4));
    }
}

// Empty cue texts leave the source's texts in place; only the title is given here.
TEST(RenderId3v2, KeepsTheSourceTextsThatAreNotGiven) {
    TempFolder folder;
    // An empty track argument writes no TRCK at all, and no empty one either.
    const Bytes tagBytes =
        RenderId3v2(SourceTag(TagLib::ID3v2::v4), PieceTags{"Side A", "", "", "", "", ""}, {},
                    Id3v2Version::V4);
    const std::string path = WriteFile(folder / "piece.mp3", tagBytes + AudioFrames());
    TagLib::MPEG::File file(path.c_str(), false);
    EXPECT_EQ(file.ID3v2Tag()->title().to8Bit(true), "Side A");
    EXPECT_EQ(file.ID3v2Tag()->artist().to8Bit(true), "Old Artist");
    EXPECT_EQ(file.ID3v2Tag()->album().to8Bit(true), "Old Album");
    EXPECT_TRUE(file.ID3v2Tag()->frameListMap()["TRCK"].isEmpty());
}

// The source's loudness as a ReplayGain scanner leaves it, in both of its usual forms.
Bytes LoudnessTag() {
    TagLib::ID3v2::Tag tag;
    // The second entry is lower case, so only a match that ignores case drops both track entries;
    // the MusicBrainz entry must be kept as an unrelated user text.
    const std::pair<const char*, const char*> texts[] = {
        {"REPLAYGAIN_TRACK_GAIN", "1.33 dB"},  {"replaygain_track_peak", "0.98"},
        {"REPLAYGAIN_ALBUM_GAIN", "-2.10 dB"}, {"REPLAYGAIN_ALBUM_PEAK", "1.00"},
        {"MusicBrainz Album Id", "0c0ffee"},
    };
    for (const auto& [description, value] : texts) {
        auto frame =
            std::make_unique<TagLib::ID3v2::UserTextIdentificationFrame>(TagLib::String::UTF8);
        frame->setDescription(description);
        frame->setText(value);
        tag.addFrame(frame.release());
    }
    // The same loudness as RVA2 frames, one identified as the track's and one as the album's.
    for (const char* identification : {"track", "album"}) {
        auto volume = std::make_unique<TagLib::ID3v2::RelativeVolumeFrame>();
        volume->setIdentification(identification);
        volume->setVolumeAdjustment(1.33f);
        tag.addFrame(volume.release());
    }
    const TagLib::ByteVector rendered = tag.render(TagLib::ID3v2::v4);
    return Bytes(rendered.begin(), rendered.end());
}

// Track loudness describes the whole source, not a piece, so it goes; album loudness still holds
// for a piece of the album.
TEST(RenderId3v2, LeavesOutTheSourceTracksLoudnessAndKeepsTheAlbums) {
    TempFolder folder;
    const Bytes tagBytes = RenderId3v2(LoudnessTag(), CueTags, {1, 2}, Id3v2Version::V4);
    const std::string path = WriteFile(folder / "piece.mp3", tagBytes + AudioFrames());
    TagLib::MPEG::File file(path.c_str(), false);
    ASSERT_NE(file.ID3v2Tag(), nullptr);
    std::vector<std::string> kept;
    for (TagLib::ID3v2::Frame* frame : file.ID3v2Tag()->frameList()) {
        if (auto* text = dynamic_cast<TagLib::ID3v2::UserTextIdentificationFrame*>(frame))
            kept.push_back(text->description().to8Bit(true));
        if (auto* volume = dynamic_cast<TagLib::ID3v2::RelativeVolumeFrame*>(frame))
            kept.push_back("RVA2 " + volume->identification().to8Bit(true));
    }
    // The expected list follows the source's frame order, so the kept frames must also keep their
    // order.
    EXPECT_EQ(kept, (std::vector<std::string>{"REPLAYGAIN_ALBUM_GAIN", "REPLAYGAIN_ALBUM_PEAK",
                                              "MusicBrainz Album Id", "RVA2 album"}));
}

TEST(RenderId3v2, GivesATagOfItsOwnWhenTheSourceTagIsBroken) {
    // The header's size field claims a body of exactly the 32 bytes that follow, and those are all
    // 0xFF, so no frame can be parsed from it.
    const Bytes broken = Text(std::string("ID3\x04\x00\x00\x00\x00\x00\x20", 10)) + Bytes(32, 0xFF);
    // Rather than failing, the render must still give a tag holding the cue texts and the track.
    const Bytes tagBytes = RenderId3v2(broken, CueTags, {1, 1}, Id3v2Version::V4);
    TempFolder folder;
    const std::string path = WriteFile(folder / "piece.mp3", tagBytes + AudioFrames());
    TagLib::MPEG::File file(path.c_str(), false);
    ASSERT_NE(file.ID3v2Tag(), nullptr);
    EXPECT_EQ(file.ID3v2Tag()->title().to8Bit(true), CueTags.title);
    EXPECT_EQ(FrameText(*file.ID3v2Tag(), "TRCK"), "1/1");
}

// Collects everything the command writes to standard output; if popen fails the result is empty,
// and the checks that use it then fail.
std::string OutputOf(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    // Reads until fread returns zero, at end of output or on error.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

TEST(RenderId3v2, IsReadBackTheSameByFfprobe) {
    // The test is skipped, not failed, where ffprobe is absent.
    if (std::system("command -v ffprobe >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffprobe is not installed";
    for (Id3v2Version version : {Id3v2Version::V4, Id3v2Version::V3}) {
        TempFolder folder;
        // An empty source tag: every frame comes from the cue texts alone.
        const Bytes tagBytes = RenderId3v2({}, CueTags, {3, 12}, version);
        const std::string path = WriteFile(folder / "piece.mp3", tagBytes + AudioFrames());
        const std::string tags =
            OutputOf("ffprobe -v error -show_entries "
                     "format_tags=title,artist,album,track,date,genre,composer "
                     "-of default=noprint_wrappers=1 '" +
                     path + "'");
        for (const std::string& expected : std::vector<std::string>{
                 "TAG:title=" + CueTags.title, "TAG:artist=" + CueTags.performer,
                 "TAG:album=" + CueTags.album, "TAG:track=3/12", "TAG:date=1999",
                 "TAG:genre=" + CueTags.genre, "TAG:composer=" + CueTags.songwriter})
            EXPECT_NE(tags.find(expected + "\n"), std::string::npos)
                << expected << " in version " << int(version) << ":\n"
                << tags;
    }
}

// Every case must give either the exact leading tag or nothing; a partial or bogus tag must never
// be returned.
TEST(ReadLeadingId3v2, TakesTheWholeTagOrNothing) {
    TempFolder folder;
    const Bytes tag = SourceTag(TagLib::ID3v2::v4);
    const Bytes audio = AudioFrames();
    Bytes footer = tag;
    // In the v4 header, flag bit 0x10 of byte 5 marks a footer, and the ten bytes appended are
    // that footer, so the whole size must include them.
    footer[5] |= 0x10;
    footer.insert(footer.end(), {'3', 'D', 'I', 4, 0, 0x10, 0, 0, 0, 0});
    struct Case {
        const char* name;
        Bytes bytes;
        std::size_t tagSize;
    };
    // Cases whose header is present but whose declared size overruns the file, or has a byte with
    // its top bit set (not syncsafe), must give no tag.
    const Case cases[] = {
        {"tag and audio", tag + audio, tag.size()},
        {"tag with a footer", footer + audio, footer.size()},
        {"no tag", audio, 0},
        {"empty", {}, 0},
        {"0xFF bytes", Bytes(64, 0xFF), 0},
        {"cut short", Bytes(tag.begin(), tag.begin() + 40), 0},
        {"larger than the file", Text(std::string("ID3\x04\x00\x00\x7F\x7F\x7F\x7F", 10)), 0},
        {"size not syncsafe", Text(std::string("ID3\x04\x00\x00\x00\x00\x80\x00", 10)), 0},
    };
    for (const Case& c : cases) {
        const std::string path = WriteFile(folder / "in.mp3", c.bytes);
        const Bytes read = snipora::ReadLeadingId3v2(path);
        EXPECT_EQ(read.size(), c.tagSize) << c.name;
        // Whatever is returned must be the leading bytes of the file; an empty result passes
        // trivially.
        EXPECT_TRUE(std::equal(read.begin(), read.end(), c.bytes.begin())) << c.name;
    }
    // A missing file throws ReadError instead of being read as a file without a tag.
    EXPECT_THROW(snipora::ReadLeadingId3v2(folder / "missing.mp3"), snipora::ReadError);
}

} // namespace
