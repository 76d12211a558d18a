/*
 * Checks what TOrvoMP3::LoadFile records in its Info for byte strings written to a temporary file.
 * It covers where the first frame lies behind an ID3v2 tag and zero padding, what the first
 * frame's header gives, and the average bitrate. It also covers trailing ID3v1 and APE tags, the
 * duration, and the error raised for paths that are not regular files. Every test reuses one
 * engine through the fixture's Load, which rewrites the same file name and returns the engine's
 * Info. Each case therefore also checks that a load replaces what the previous one left.
 */
#include "engine/OrvoMp3.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>

namespace {

class Analysis : public testing::Test {
protected:
    // Overwrites in.mp3 on every call, and the returned reference is the engine's own Info, so it
    // reflects only the latest load; callers must read it before loading again.
    const TMp3DataInfo& Load(const Bytes& bytes) {
        engine.LoadFile(WriteFile(dir / "in.mp3", bytes));
        return engine.Info;
    }

    TempFolder dir;
    TOrvoMP3 engine;
};

struct StartCase {
    const char* name;
    Bytes bytes;
    bool isMp3;
    // Expected tag length, which is the helper's argument plus the 10-byte ID3v2 header:
    // Id3v2Tag(20) gives 30 and Id3v2Tag(1000) gives 1010.
    int id3v2Size;
    int zeroPad;
};

TEST_F(Analysis, FindsTheFirstFrameBehindId3v2AndZeroBytes) {
    // The first case shows that a leading 0xFF byte alone is enough for IsMp3. Without a tag, zero
    // bytes before a frame need a second frame behind it, and a lone frame there leaves ZeroPad at
    // 0. After a tag, the pad is reported even when the file then ends within 4 bytes. A tag whose
    // declared size runs past the 11-byte file still reports that size, but no MP3.
    const StartCase cases[] = {
        {"sync byte first, whatever follows", {0xFF, 0, 0, 0}, true, 0, 0},
        {"tag, zero bytes, frame", Concat({Id3v2Tag(1000), Bytes(24, 0), Frames(Mpeg1At44k, 2)}),
         true, 1010, 24},
        {"tag directly before a frame", Concat({Id3v2Tag(20), Frames(Mpeg1At44k, 2)}), true, 30, 0},
        {"tag and only zero bytes", Concat({Id3v2Tag(20), Bytes(500, 0)}), false, 30, 0},
        {"tag, then neither zero nor sync", Concat({Id3v2Tag(20), Text("RIFF....")}), false, 30, 0},
        {"tag size past the end",
         {'I', 'D', '3', 4, 0, 0, 0, 0, 0x7F, 0x7F, 0xFF},
         false,
         16393,
         0},
        {"zero bytes before a frame without a tag", Concat({Bytes(4, 0), Frames(Mpeg1At44k, 2)}),
         true, 0, 4},
        {"zero bytes before a single frame", Concat({Bytes(4, 0), Frames(Mpeg1At44k, 1)}), false, 0,
         0},
        {"fewer than 4 bytes", {0xFF, 0xFB, 0x90}, false, 0, 0},
        {"fewer than 4 bytes at the first frame", Concat({Id3v2Tag(20), Bytes{0, 0xFF, 0xFB}}),
         false, 30, 1},
        {"empty file", {}, false, 0, 0},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TMp3DataInfo& info = Load(c.bytes);
        EXPECT_EQ(info.IsMp3, c.isMp3);
        EXPECT_EQ(info.Id3v2Size, c.id3v2Size);
        EXPECT_EQ(info.ZeroPad, c.zeroPad);
        // FileSize is the whole byte count in every case, including the empty file and files
        // judged not MP3.
        EXPECT_EQ(info.FileSize, static_cast<std::int64_t>(c.bytes.size()));
        if (!c.isMp3) {
            // Finding no audio means no playing time.
            EXPECT_EQ(info.Duration, 0);
        }
    }
}

TEST_F(Analysis, DescribesTheFirstFrame) {
    // Frame sizes follow 144 × bitrate / sample rate for MPEG-1 Layer III, rounded down: 144 ×
    // 128000 / 44100 = 417.9 gives 417, and at 192 kbit/s 626.9 gives 626. MPEG-2.5 uses 72, so 72
    // × 8000 / 8000 = 72.
    const struct {
        const char* name;
        Bytes bytes;
        double version;
        int layer, bitrate, sampleRate, frameSize;
        bool mono, xing;
    } cases[] = {
        {"stereo", Frames(Mpeg1At44k, 3), 1.0, 3, 128, 44100, 417, false, false},
        {"mono", Frames({0xFF, 0xFB, 0x90, 0xC4}, 3), 1.0, 3, 128, 44100, 417, true, false},
        {"MPEG-2.5", Frames({0xFF, 0xE3, 0x18, 0x44}, 3), 2.5, 3, 8, 8000, 72, false, false},
        {"VBR information frame first",
         Concat({VbrInfoFrame({0xFF, 0xFB, 0xB0, 0x44}, "Xing", 36), Frames(Mpeg1At44k, 2)}), 1.0,
         3, 192, 44100, 626, false, true},
        {"marker cut off by the end of the file",
         Concat({Bytes(Mpeg1At44k.begin(), Mpeg1At44k.end()), Bytes(32, 0), Text("Xin")}), 1.0, 3,
         128, 44100, 417, false, false},
    };
    // In the last case the file ends three bytes past offset 36, so reading the marker must stop
    // at the end of the file and Xing stays false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TMp3DataInfo& info = Load(c.bytes);
        ASSERT_TRUE(info.IsMp3);
        EXPECT_EQ(info.Version, c.version);
        EXPECT_EQ(info.Layer, c.layer);
        EXPECT_EQ(info.Bitrate, c.bitrate);
        EXPECT_EQ(info.SampleRate, c.sampleRate);
        EXPECT_EQ(info.FrameSize, c.frameSize);
        EXPECT_EQ(info.Mono, c.mono);
        EXPECT_EQ(info.Xing, c.xing);
    }
}

// A Xing frame at MPEG-1 stereo with the given flags, then the counts the flags name.
Bytes XingFrameWithCounts(std::uint32_t flags, std::uint32_t frames, std::uint32_t bytes) {
    Bytes frame = VbrInfoFrame(Mpeg1At44k, "Xing", 36);
    // Writes the flags, frame count and byte count as big-endian 32-bit words at 40, 44 and 48,
    // right after the four marker bytes at 36; i = 0 takes the top byte, value >> 24.
    for (int field = 0; field < 3; ++field) {
        const std::uint32_t value = field == 0 ? flags : field == 1 ? frames : bytes;
        for (int i = 0; i < 4; ++i)
            frame[40 + 4 * field + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
    return frame;
}

TEST_F(Analysis, AverageBitrateOnlyWhereTheFramesBitratesDiffer) {
    constexpr Header At64k = {0xFF, 0xFB, 0x50, 0x44}; // 208-byte frames
    const Bytes mixed = Concat({Frames(Mpeg1At44k, 2), Frames(At64k, 2)});
    // (2 x 417 + 2 x 208) bytes in 4 x 1152 samples at 44.1 kHz: 95.7 kbit/s.
    const struct {
        const char* name;
        Bytes bytes;
        // Expected average in kbit/s. It is 0 where all frames share one bitrate or an "Info"
        // frame declares it constant; frames of two sizes from padding alone do not count as
        // differing. The counts case expects 92 instead of the 96 a walk over the frames gives, so
        // the frame's counts replace the walk.
        int average;
    } cases[] = {
        {"constant", Frames(Mpeg1At44k, 4), 0},
        {"constant at two sizes of frame, padding and none",
         Concat({Frames(Mpeg1At44k, 2), Frames({0xFF, 0xFB, 0x92, 0x44}, 2)}), 0},
        {"differing, walked", mixed, 96},
        {"differing behind an ID3v2 tag", Concat({Id3v2Tag(100), mixed}), 96},
        {"the information frame's counts: 100 frames of 300 bytes",
         Concat({XingFrameWithCounts(3, 100, 417 + 100 * 300), mixed}), 92},
        {"an information frame without counts is walked past",
         Concat({XingFrameWithCounts(0, 0, 0), mixed}), 96},
        {"\"Info\" declares a constant bitrate", Concat({VbrInfoFrame(Mpeg1At44k, "Info", 36),
                                                          Frames(Mpeg1At44k, 4)}),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TMp3DataInfo& info = Load(c.bytes);
        ASSERT_TRUE(info.IsMp3);
        EXPECT_EQ(info.AverageBitrate, c.average);
    }
}

TEST_F(Analysis, ReadsTrailingTags) {
    const Bytes audio = Frames(Mpeg1At44k, 2);
    const struct {
        const char* name;
        Bytes bytes;
        // Expected lengths: 128 for an ID3v1 tag, 32 for the APE footer, and 0 for the footer when
        // it is neither at the end nor directly before the ID3v1 tag.
        int id3v1Size, apeSize;
        int track;
        int commentBytes; // how many of the comment's bytes come from the file
    } cases[] = {
        {"ID3v1.1", Concat({audio, Id3v1Tag("Song", 0, 7, 17)}), 128, 0, 7, 28},
        {"ID3v1.0", Concat({audio, Id3v1Tag("Song", 'c', 7, 17)}), 128, 0, 0, 30},
        {"ID3v1.1 without track", Concat({audio, Id3v1Tag("Song", 0, 0, 17)}), 128, 0, 0, 28},
        {"APE footer before ID3v1", Concat({audio, ApeFooter(), Id3v1Tag("Song", 0, 7, 17)}), 128,
         32, 7, 28},
        {"APE footer at the end", Concat({audio, ApeFooter()}), 0, 32, 0, 0},
        {"APE footer not directly before ID3v1",
         Concat({audio, ApeFooter(), Bytes(4, 1), Id3v1Tag("Song", 0, 7, 17)}), 128, 0, 7, 28},
        {"ID3v1 marker in a file shorter than a tag",
         {0xFF, 0xFB, 0x90, 0x44, 'T', 'A', 'G'},
         0,
         0,
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TMp3DataInfo& info = Load(c.bytes);
        EXPECT_EQ(info.Id3v1Size, c.id3v1Size);
        EXPECT_EQ(info.ApeSize, c.apeSize);
        // Without an ID3v1 tag nothing more is checked. The last case ends in "TAG" but is shorter
        // than 128 bytes, so it is not taken as a tag.
        if (c.id3v1Size == 0)
            continue;
        EXPECT_EQ(std::string(info.Id3Tag.Title, 4), "Song");
        EXPECT_EQ(info.Id3Tag.Track, c.track);
        EXPECT_EQ(info.Id3Tag.Genre, 17);
        const Bytes comment(info.Id3Tag.Comment, info.Id3Tag.Comment + 30);
        Bytes expected(30, 0);
        // The comment starts 31 bytes from the file's end (byte 97 of 128). Only commentBytes of
        // it come from the file and the rest is expected as zero, which for ID3v1.1 covers the
        // zero byte and the track.
        std::copy_n(c.bytes.end() - 31, c.commentBytes, expected.begin());
        EXPECT_EQ(comment, expected);
    }
}

TEST_F(Analysis, SecondFileLeavesNoTraceOfTheFirst) {
    // The first load sets every field the second one checks: a tag, mono frames, an APE footer and
    // an ID3v1 tag.
    Load(Concat({Id3v2Tag(30), Frames({0xFF, 0xFB, 0x90, 0xC4}, 3), ApeFooter(),
                 Id3v1Tag("First", 0, 3, 1)}));
    const TMp3DataInfo& info = Load(Frames(Mpeg1At48k, 10));
    EXPECT_EQ(info.Id3v2Size, 0);
    EXPECT_EQ(info.Id3v1Size, 0);
    EXPECT_EQ(info.ApeSize, 0);
    EXPECT_FALSE(info.Mono);
    EXPECT_EQ(info.SampleRate, 48000);
    // 24 ms per frame (1152 / 48000 s) times 10 frames gives 240.
    EXPECT_EQ(info.Duration, 240);
}

TEST_F(Analysis, DurationCountsEveryAudioFrameAndNothingElse) {
    // 3 frames of 26.12 ms, a VBR information frame and ID3v2 tags that take no time.
    const Bytes bytes = Concat({Id3v2Tag(50), Bytes(3, 0), VbrInfoFrame(Mpeg1At44k, "Info", 36),
                                Frames(Mpeg1At44k, 2), Id3v2Tag(7), Frames(Mpeg1At44k, 1),
                                Id3v1Tag("", 0, 0, 255)});
    // 3 × 26.12 = 78.4 gives 78; counting the Info frame as well would make 104.
    EXPECT_EQ(Load(bytes).Duration, 78);
}

TEST_F(Analysis, UnreadableFileRaisesAFileErrorNamingIt) {
    ::mkfifo((dir / "pipe.mp3").c_str(), 0600); // would block a plain open
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketName = dir / "socket.mp3";
    // sun_path holds a fixed number of bytes including the terminating zero, so a longer temporary
    // path would overrun strcpy.
    ASSERT_LT(socketName.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketName.c_str());
    // Binding creates the socket file at socketName, which LoadFile then meets as an ordinary
    // path.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const struct {
        std::string name;
        const char* reason;
    } cases[] = {
        {dir / "missing.mp3", "No such file or directory"},
        {dir.Path(), "Is a directory"},
        {dir / "pipe.mp3", ": is a FIFO, not a regular file"},
        {"/dev/null", ": is a character device, not a regular file"},
        {socketName, ": is a socket, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            engine.LoadFile(c.name);
            ADD_FAILURE() << "no error raised";
        } catch (const std::system_error& e) {
            // The message must hold "Cannot open " followed by the path, and also the reason: the
            // system's error text for the first two cases, the file type for the rest.
            EXPECT_NE(std::string(e.what()).find("Cannot open " + c.name), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        // Even after a throw, Info names the file asked for and is not marked MP3.
        EXPECT_EQ(engine.Info.FileName, c.name);
        EXPECT_FALSE(engine.Info.IsMp3);
    }
    ::close(sock);
}

} // namespace
