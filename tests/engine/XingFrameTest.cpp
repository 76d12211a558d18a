/*
 * Tests the writing and reading of a clip's leading information frame, the CRC-16 that seals its
 * LAME tag, and the silent frame that carries a bit reservoir. BuildXingFrame takes a first frame
 * header and an XingTag, raising the bitrate when the frame is too small. ReadFrameHeader and
 * ReadXingTag then parse what it wrote, so most tests round-trip through writer and reader. A file
 * written by LAME checks the reader against another writer.
 */
#include "engine/XingFrame.h"
#include "engine/Crc16.h"
#include "engine/GaplessInfo.h"
#include "engine/ReservoirFrame.h"
#include "engine/SideInfo.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace snipora;

TEST(Crc16, IsTheCrcOfLameTags) {
    const std::string check = "123456789";
    // The nine-digit string is the conventional CRC check input.
    EXPECT_EQ(Crc16(0, reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0xBB3D);
    // Taken eight bytes a step or one: the same.
    Bytes bytes(1000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    std::uint16_t piecewise = 0;
    // Each call continues from the CRC so far. Feeding 1000 bytes in 76 steps of 13 and a last
    // step of 12 must give the one-call result.
    for (std::size_t at = 0; at < bytes.size(); at += 13)
        piecewise =
            Crc16(piecewise, bytes.data() + at, std::min<std::size_t>(13, bytes.size() - at));
    EXPECT_EQ(piecewise, Crc16(0, bytes.data(), bytes.size()));
}

TEST(XingTag, ReadsWhatLameWrote) {
    SourceFile source(SNIPORA_TEST_DATA "/lame-vbr-stereo-44k.mp3");
    const GaplessInfo info = ReadGaplessInfo(source, 0);
    EXPECT_EQ(info.infoFrame, "Xing");
    EXPECT_TRUE(info.seekTable);
    ASSERT_TRUE(info.DeclaresGap());
    // Encoder delay and end padding, in samples, as the LAME tag records them.
    EXPECT_EQ(info.Delay(), 576);
    EXPECT_EQ(info.Padding(), 756);
    EXPECT_EQ(info.xing->frames, 116u);
    EXPECT_EQ(info.xing->bytes, 14615u);
    const std::string encoder(info.xing->lame->encoder.begin(), info.xing->lame->encoder.end());
    EXPECT_EQ(encoder, "LAME3.100");
    // Its tag CRC is ours.
    const std::uint8_t* frame = source.Bytes(0, 192);
    // The stored CRC is big-endian in bytes 190 and 191 and covers the 190 bytes before them.
    EXPECT_EQ(Crc16(0, frame, 190), frame[190] << 8 | frame[191]);

    SourceFile none(SNIPORA_TEST_DATA "/lame-cbr-mono-22k.mp3");
    const GaplessInfo without = ReadGaplessInfo(none, 0);
    // A file without an information frame declares no gap, and its delay reads as zero.
    EXPECT_EQ(without.infoFrame, "");
    EXPECT_FALSE(without.DeclaresGap());
    EXPECT_EQ(without.Delay(), 0);
}

TEST(XingFrame, WritesEveryFieldAndReadsBack) {
    XingTag tag;
    tag.frames = 123456;
    tag.bytes = 7654321;
    tag.toc.emplace();
    for (std::size_t i = 0; i < 100; ++i)
        (*tag.toc)[i] = static_cast<std::uint8_t>(i * 2);
    tag.quality = 57;
    tag.lame.emplace();
    std::memcpy(tag.lame->encoder.data(), "LAME3.100", 9);
    // 4095 is the largest twelve-bit value, so the top of the delay range must survive the
    // packing.
    tag.lame->delay = 4095;
    tag.lame->padding = 1234;
    tag.lame->musicLength = 7654321;
    tag.lame->musicCrc = 0xBEEF;
    for (bool constant : {false, true}) {
        tag.constantBitrate = constant;
        const auto bytes = BuildXingFrame(Mpeg1At44k.data(), tag);
        // 417 bytes is one unpadded frame at 128 kbit/s and 44.1 kHz, the size the given header
        // fixes.
        ASSERT_EQ(bytes.size(), 417u);
        const auto frame = *ReadFrameHeader(bytes.data());
        const auto read = ReadXingTag(frame, bytes.data());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->constantBitrate, constant);
        EXPECT_EQ(read->frames, tag.frames);
        EXPECT_EQ(read->bytes, tag.bytes);
        EXPECT_EQ(read->toc, tag.toc);
        EXPECT_EQ(read->quality, tag.quality);
        ASSERT_TRUE(read->lame);
        EXPECT_EQ(read->lame->delay, 4095);
        EXPECT_EQ(read->lame->padding, 1234);
        EXPECT_EQ(read->lame->musicLength, 7654321u);
        EXPECT_EQ(read->lame->musicCrc, 0xBEEF);
        EXPECT_EQ(Crc16(0, bytes.data(), 190), bytes[190] << 8 | bytes[191]);
    }
}

// A clip past 4 GiB has a byte count the 32-bit field cannot hold: it is left out, flag and
// all, and the fields after it still read back.
TEST(XingFrame, LeavesOutCountsThatAreNotGiven) {
    const struct {
        std::optional<std::uint32_t> frames, bytes;
    } cases[] = {{123456, std::nullopt}, {std::nullopt, 7654321}, {std::nullopt, std::nullopt}};
    // Each count is given alone, then neither. The table, quality and LAME fields after them must
    // still read back in place.
    for (const auto& c : cases) {
        XingTag tag;
        tag.frames = c.frames;
        tag.bytes = c.bytes;
        tag.toc.emplace();
        (*tag.toc)[99] = 250;
        tag.quality = 57;
        tag.lame.emplace();
        std::memcpy(tag.lame->encoder.data(), "LAME", 4);
        tag.lame->delay = 576;
        const auto bytes = BuildXingFrame(Mpeg1At44k.data(), tag);
        const auto read = ReadXingTag(*ReadFrameHeader(bytes.data()), bytes.data());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->frames, c.frames);
        EXPECT_EQ(read->bytes, c.bytes);
        EXPECT_EQ(read->toc, tag.toc);
        EXPECT_EQ(read->quality, 57u);
        ASSERT_TRUE(read->lame);
        EXPECT_EQ(read->lame->delay, 576);
    }
}

TEST(XingFrame, TakesTheFirstFrameHeaderRaisingTheBitrateToHoldTheTag) {
    struct Case {
        Header header;
        Header expected;
    } cases[] = {
        // MPEG-2.5, 8 kbit/s, 8000 Hz, mono, with CRC and padding: 72 bytes are too few.
        {{0xFF, 0xE2, 0x1A, 0xC0}, {0xFF, 0xE3, 0x38, 0xC0}},
        // MPEG-1, 128 kbit/s, 44.1 kHz: holds it as it is.
        {Mpeg1At44k, Mpeg1At44k},
    };
    for (const Case& c : cases) {
        const auto bytes = BuildXingFrame(c.header.data(), XingTag{});
        // The written frame must open with the expected header: for the low-rate case, that header
        // has a higher bitrate index.
        EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), bytes.begin()));
        const auto frame = *ReadFrameHeader(bytes.data());
        EXPECT_EQ(bytes.size(), static_cast<std::size_t>(frame.length));
        // The frame's length must match the bytes written and leave at least 156 bytes after the
        // marker.
        EXPECT_GE(frame.length, XingMarkerOffset(frame) + 156);
        EXPECT_TRUE(ReadXingTag(frame, bytes.data()));
    }
}

TEST(ReservoirFrame, IsSilentAndEndsWithTheReservoir) {
    const Bytes reservoir(300, 0xAB);
    const auto bytes = BuildReservoirFrame(Mpeg1At44k.data(), reservoir);
    const auto frame = *ReadFrameHeader(bytes.data());
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(frame.length));
    // mainDataBegin zero means the frame takes no reservoir from earlier frames. Its main data
    // must have room for all 300 bytes.
    EXPECT_GE(ReadReservoirUse(frame, bytes.data()).mainDataSize, 300);
    EXPECT_EQ(ReadReservoirUse(frame, bytes.data()).mainDataBegin, 0);
    // Everything between the four-byte header and the reservoir is zero, which is what makes the
    // frame silent.
    EXPECT_TRUE(std::all_of(bytes.begin() + 4, bytes.end() - 300, [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::equal(reservoir.begin(), reservoir.end(), bytes.end() - 300));

    // 32 kbit/s frames hold 68 bytes of audio data: the bitrate goes up.
    const Header low = {0xFF, 0xFB, 0x10, 0x44};
    const auto raised = *ReadFrameHeader(BuildReservoirFrame(low.data(), reservoir).data());
    // 68 bytes cannot hold the 300-byte reservoir, so the bitrate is raised, here to 112.
    EXPECT_EQ(raised.bitrate, 112);
}

} // namespace
