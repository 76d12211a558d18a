// Chapters rendered by TagLib and read back by snipora-cut's own reader, which --info uses.
#include "cli/pieces/ChapterTag.h"
#include "cli/common/ChapterFrames.h"

#include <gtest/gtest.h>

namespace {

using namespace snipora;

// Builds two back-to-back chapters whose titles use accented and CJK text plus a character outside
// the Basic Multilingual Plane. The first chapter carries a URL and the second an image, so both
// optional kinds of data go through a render.
ChapterList Sample() {
    ChapterList list;
    list.title = "Hörbuch";
    Chapter first;
    first.title = "Prélude";
    first.startMs = 0;
    first.endMs = 900;
    first.startByte = 0;
    first.endByte = 4000;
    first.url = "https://example.org/1";
    Chapter second;
    second.title = "夜曲 𝄞";
    second.startMs = 900;
    second.endMs = 2500;
    second.startByte = 4000;
    second.endByte = 9000;
    second.image = {0x89, 'P', 'N', 'G', 1, 2, 3};
    second.imageType = "image/png";
    list.chapters = {first, second};
    return list;
}

// The source's own frames stay; its old chapters give way to the new ones.
TEST(ChapterTag, ReadsBackWhatTagLibWroteInEitherVersion) {
    // Three default chapters rendered into an empty source give a tag that already holds chapters,
    // which the second render has to replace.
    ChapterList old;
    old.title = "old";
    old.chapters.resize(3);
    for (const Id3v2Version version : {Id3v2Version::V3, Id3v2Version::V4}) {
        SCOPED_TRACE(static_cast<int>(version));
        const std::vector<std::uint8_t> source = RenderChapterTag({}, old, version);
        const std::vector<std::uint8_t> tag = RenderChapterTag(source, Sample(), version);
        const ChapterList read = ReadChapterFrames(tag);
        EXPECT_EQ(read.title, "Hörbuch");
        ASSERT_EQ(read.chapters.size(), 2u);
        const auto size = static_cast<std::int64_t>(tag.size());
        const ChapterList sample = Sample();
        for (std::size_t i = 0; i < 2; ++i) {
            const Chapter& want = sample.chapters[i];
            const Chapter& got = read.chapters[i];
            EXPECT_EQ(got.title, want.title);
            EXPECT_EQ(got.startMs, want.startMs);
            EXPECT_EQ(got.endMs, want.endMs);
            // For example, if the tag is 500 bytes long, the second chapter's startByte of 4000
            // reads back as 4500.
            EXPECT_EQ(got.startByte, want.startByte + size) << "counted from the file's start";
            EXPECT_EQ(got.endByte, want.endByte + size);
            // The second chapter has no URL, so this also checks that an empty URL stays empty.
            EXPECT_EQ(got.url, want.url);
        }
        EXPECT_EQ(TagTitle(tag), "") << "the chapters' titles are not the tag's";
    }
}

TEST(ChapterFrames, AnythingButAnId3v2TagHasNoChapters) {
    const std::vector<std::uint8_t> tag = RenderChapterTag({}, Sample(), Id3v2Version::V4);
    // Only the first 40 bytes are kept, so the header claims more frames than are present.
    std::vector<std::uint8_t> cut(tag.begin(), tag.begin() + 40);
    EXPECT_TRUE(ReadChapterFrames(cut).chapters.empty()) << "a tag cut short";
    std::vector<std::uint8_t> v22 = tag;
    // Byte 3 of an ID3v2 header is the major version, so setting it to 2 presents the same frames
    // as version 2.2.
    v22[3] = 2;
    EXPECT_TRUE(ReadChapterFrames(v22).chapters.empty());
    EXPECT_TRUE(ReadChapterFrames({}).chapters.empty());
}

} // namespace
