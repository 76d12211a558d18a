/*
 * Checks which bytes TOrvoMP3::SaveClip and snipora::MakeClip write for a clip. It covers which
 * frames a millisecond range selects, and that tags, padding, information frames and junk from the
 * source are left out. It also covers how an ID3v1 tag is appended, and that a descriptor or an
 * existing file receives exactly the clip. The fixture loads a source into one engine, saves to
 * clip.mp3 in a temporary folder and reads the file back. Frames from the test helpers carry an id
 * in the byte after the header, which FrameIds reads to tell which source frames arrived.
 */
#include "engine/Clip.h"
#include "engine/Id3v1Tag.h"
#include "engine/OrvoMp3.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

using snipora::ReadFrameHeader;

// An all-zero tag has no "TAG" marker, which these tests treat as asking for no tag.
TId3v1Tag NoTag() {
    return TId3v1Tag{};
}

TId3v1Tag NewTag(std::uint8_t track) {
    TId3v1Tag tag{};
    std::memcpy(tag.Marker, "TAG", 3);
    std::memcpy(tag.Title, "Clip", 4);
    std::memcpy(tag.Year, "2024", 4);
    // With a track the comment stops at 28 bytes, leaving byte 125 zero for the ID3v1.1 layout;
    // without a track it fills all 30.
    std::memset(tag.Comment, 'n', track == 0 ? 30 : 28);
    tag.Track = track;
    tag.Genre = 17;
    return tag;
}

class ClipWriter : public testing::Test {
protected:
    void LoadSource(const Bytes& bytes) {
        source = bytes;
        engine.LoadFile(WriteFile(dir / "source.mp3", bytes));
        ASSERT_TRUE(engine.Info.IsMp3);
    }

    // Expects SaveClip to succeed and returns the whole output file, tag included.
    Bytes Save(std::int32_t start, std::int32_t end, TId3v1Tag tag = NoTag()) {
        EXPECT_TRUE(engine.SaveClip(start, end, Out(), tag, bytesWritten, clipMs));
        return ReadFile(Out());
    }

    std::string Out() const { return dir / "clip.mp3"; }

    TempFolder dir;
    TOrvoMP3 engine;
    Bytes source;
    // Starting both at -1 shows up a SaveClip that leaves them unset.
    std::int64_t bytesWritten = -1;
    std::int64_t clipMs = -1;
};

// The ids of the frames a clip holds, read from the frames' fill bytes.
std::vector<int> FrameIds(const Bytes& clip, std::size_t frameLength) {
    std::vector<int> ids;
    // Steps a whole frame at a time and stops before any trailing piece shorter than a frame, so a
    // 128-byte tag after 417-byte frames adds no id.
    for (std::size_t pos = 0; pos + frameLength <= clip.size(); pos += frameLength)
        ids.push_back(clip[pos + 4]);
    return ids;
}

// Range(2, 3) gives {2, 3, 4}.
std::vector<int> Range(int first, int count) {
    std::vector<int> ids(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        ids[static_cast<std::size_t>(i)] = first + i;
    return ids;
}

TEST_F(ClipWriter, CutsAtFrameBoundaries) {
    // Mpeg1At48k frames last 24 ms, as 480 ms for 20 frames shows. The expectations fit this rule:
    // skip each frame whose accumulated start is below start, then take frames until the clip
    // reaches end − start. For 47..95, frames 0 and 1 start below 47 and frame 2 starts at 48;
    // frames 2 and 3 then make 48 ms. A negative start acts as 0, and an empty or reversed range
    // yields no frames and 0 ms.
    const struct {
        const char* name;
        Header header;
        int start, end;
        int firstId, count;
        std::int64_t clipMs;
    } cases[] = {
        {"start inside a frame skips it", Mpeg1At48k, 47, 95, 2, 2, 48},
        {"start on a boundary", Mpeg1At48k, 48, 96, 2, 2, 48},
        {"start just past a boundary", Mpeg1At48k, 49, 97, 3, 2, 48},
        {"span of exactly two frames", Mpeg1At48k, 0, 48, 0, 2, 48},
        {"span a millisecond over two frames", Mpeg1At48k, 0, 49, 0, 3, 72},
        {"negative start is the beginning", Mpeg1At48k, -5, 43, 0, 2, 48},
        {"end before start", Mpeg1At48k, 100, 50, 0, 0, 0},
        {"end equal to start", Mpeg1At48k, 100, 100, 0, 0, 0},
        {"start beyond the last frame", Mpeg1At48k, 100000, 200000, 0, 0, 0},
        {"clip runs to the end of the audio", Mpeg1At48k, 2400, 100000, 100, 20, 480},
        // 49 frames of 26.122448979591837 ms add up to 1279.999999999999, short of 1280.
        {"accumulated durations fall short of the start", Mpeg1At44k, 1280, 1281, 50, 1, 26},
        {"accumulated durations fall short of the span", Mpeg1At44k, 0, 1280, 0, 50, 1306},
    };
    // By that rule frame 49 counts as starting before 1280, so the clip begins at frame 50. A 1 ms
    // span still takes one frame, and 50 frames of 26.12 ms give 1306.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadSource(Frames(c.header, 120));
        const Bytes clip = Save(c.start, c.end);
        // Takes one frame's length from the engine's own header parser instead of a fixed figure.
        const auto frameLength = static_cast<std::size_t>(ReadFrameHeader(c.header.data())->length);
        EXPECT_EQ(FrameIds(clip, frameLength), Range(c.firstId, c.count));
        EXPECT_EQ(clip.size(), c.count * frameLength);
        // bytesWritten counts the audio bytes; with no tag asked for, that equals the file size.
        EXPECT_EQ(bytesWritten, static_cast<std::int64_t>(clip.size()));
        EXPECT_EQ(clipMs, c.clipMs);
    }
}

TEST_F(ClipWriter, WholeFileClipHoldsExactlyTheAudioFrames) {
    const Bytes audio = Frames(Mpeg1At44k, 30);
    // Everything but the 30 frames must be dropped: the ID3v2 tag, the 17 zero bytes, the Xing
    // frame, the APE footer and the old ID3v1 tag.
    LoadSource(Concat({Id3v2Tag(300), Bytes(17, 0), VbrInfoFrame(Mpeg1At44k, "Xing", 36), audio,
                       ApeFooter(), Id3v1Tag("Old", 0, 1, 2)}));
    // One millisecond past the reported duration asks for all the audio.
    EXPECT_EQ(Save(0, engine.Info.Duration + 1), audio);

    const TId3v1Tag tag = NewTag(0);
    const Bytes tagged = Save(0, engine.Info.Duration + 1, tag);
    // The tag's first 127 bytes are compared as laid out in the struct; the final byte is checked
    // on its own as the genre NewTag sets.
    const Bytes tagBytes(reinterpret_cast<const std::uint8_t*>(&tag),
                         reinterpret_cast<const std::uint8_t*>(&tag) + 127);
    EXPECT_EQ(Bytes(tagged.begin(), tagged.end() - 128), audio);
    EXPECT_EQ(Bytes(tagged.end() - 128, tagged.end() - 1), tagBytes);
    EXPECT_EQ(tagged.back(), 17);
    // The appended 128 bytes are not counted in bytesWritten.
    EXPECT_EQ(bytesWritten, static_cast<std::int64_t>(audio.size()));
}

TEST_F(ClipWriter, LeavesOutWhatIsNotAudio) {
    const struct {
        const char* name;
        Bytes source;
        // The second run of frames continues the ids from 2, so an unbroken 0 to 3 means nothing
        // between the runs reached the clip. Eight junk bytes are passed in two 4-byte steps.
        std::vector<int> ids;
    } cases[] = {
        {"ID3v2 tag between frames",
         Concat({Frames(Mpeg1At44k, 2), Id3v2Tag(33), Frames(Mpeg1At44k, 2, 2)}), Range(0, 4)},
        {"VBR information frame between frames",
         Concat({Frames(Mpeg1At44k, 2), VbrInfoFrame(Mpeg1At44k, "Info", 36),
                 Frames(Mpeg1At44k, 2, 2)}),
         Range(0, 4)},
        {"junk in 4-byte strides",
         Concat({Frames(Mpeg1At44k, 2), Bytes(8, 0x11), Frames(Mpeg1At44k, 2, 2)}), Range(0, 4)},
        // The walk never searches for a sync byte: two junk bytes put it out of step for good.
        {"junk that is not a multiple of 4",
         Concat({Frames(Mpeg1At44k, 2), Bytes(2, 0x11), Frames(Mpeg1At44k, 2, 2)}), Range(0, 2)},
        {"headers outside the tables",
         Concat({Frames(Mpeg1At44k, 1), Bytes{0xFF, 0xFB, 0xF0, 0x44, 0xFF, 0xEB, 0x90, 0x44},
                 Frames(Mpeg1At44k, 1, 1)}),
         Range(0, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadSource(c.source);
        const Bytes clip = Save(0, 100000);
        // 417 is the Mpeg1At44k frame length.
        EXPECT_EQ(FrameIds(clip, 417), c.ids);
        EXPECT_EQ(clip.size(), c.ids.size() * 417);
    }
}

// Encoders write "Info" for constant bitrates, and put the marker where the side information
// ends; a clip that kept such a frame would show the source's length.
TEST_F(ClipWriter, RecognisesVbrInformationFramesAsEncodersWriteThem) {
    const struct {
        const char* name;
        Header header;
        const char* marker;
        // Marker offset within the frame: 4 header bytes plus the side information, which is 32
        // bytes for MPEG-1 stereo, 17 for MPEG-1 mono and MPEG-2 stereo, and 9 for MPEG-2 and 2.5
        // mono. VBRI sits at 36 whatever the mode.
        std::size_t offset;
        bool isVbrInfo;
    } cases[] = {
        {"Xing, MPEG-1 stereo", Mpeg1At44k, "Xing", 36, true},
        {"Info, MPEG-1 stereo", Mpeg1At44k, "Info", 36, true},
        {"Xing, MPEG-1 mono", {0xFF, 0xFB, 0x90, 0xC4}, "Xing", 21, true},
        {"Info, MPEG-2 stereo", {0xFF, 0xF3, 0x80, 0x44}, "Info", 21, true},
        {"Xing, MPEG-2 mono", {0xFF, 0xF3, 0x80, 0xC4}, "Xing", 13, true},
        {"Xing, MPEG-2.5 mono", {0xFF, 0xE3, 0x18, 0xC4}, "Xing", 13, true},
        {"VBRI, MPEG-1 stereo", Mpeg1At44k, "VBRI", 36, true},
        {"VBRI, MPEG-2 mono", {0xFF, 0xF3, 0x80, 0xC4}, "VBRI", 36, true},
        {"Xing at 36 in a mono frame", {0xFF, 0xFB, 0x90, 0xC4}, "Xing", 36, false},
        {"Info at 21 in a stereo frame", Mpeg1At44k, "Info", 21, false},
        {"VBRI after the side information", {0xFF, 0xF3, 0x80, 0xC4}, "VBRI", 13, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes first = VbrInfoFrame(c.header, c.marker, c.offset);
        const Bytes audio = Frames(c.header, 3, 1);
        LoadSource(Concat({first, audio}));
        EXPECT_EQ(engine.Info.Xing, c.isVbrInfo);
        // A recognised information frame is dropped from the clip, while a marker at the wrong
        // offset leaves the frame to be copied as audio.
        EXPECT_EQ(Save(0, 100000), c.isVbrInfo ? audio : Concat({first, audio}));
    }
}

TEST_F(ClipWriter, AppendsTheTagAsAsked) {
    const Bytes audio = Frames(Mpeg1At44k, 5);
    const struct {
        const char* name;
        TId3v1Tag tag;
        int start, end;
        std::size_t audioBytes;
    } cases[] = {
        {"ID3v1.1 with a track", NewTag(5), 0, 1000, audio.size()},
        {"ID3v1.0 without", NewTag(0), 0, 1000, audio.size()},
        {"no frames copied", NewTag(5), 50, 50, 0},
        {"no tag asked for", NoTag(), 0, 1000, audio.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The source's own ID3v1 tag must not reach the clip: the size check below allows only the
        // new one.
        LoadSource(Concat({audio, Id3v1Tag("Old", 0, 9, 1)}));
        const Bytes clip = Save(c.start, c.end, c.tag);
        // Whether a tag is expected is read from the requested tag's marker, so NoTag expects bare
        // audio.
        const bool tagged = std::memcmp(c.tag.Marker, "TAG", 3) == 0;
        ASSERT_EQ(clip.size(), c.audioBytes + (tagged ? 128 : 0));
        EXPECT_EQ(Bytes(clip.begin(), clip.begin() + c.audioBytes),
                  Bytes(audio.begin(), audio.begin() + c.audioBytes));
        if (!tagged)
            continue;
        // Offsets within the 128-byte tag: title at 3, year at 93, comment at 97, and for ID3v1.1
        // a zero at 125 and the track at 126. The genre is the last byte.
        const Bytes tag(clip.end() - 128, clip.end());
        EXPECT_EQ(Bytes(tag.begin(), tag.begin() + 3), Text("TAG"));
        EXPECT_EQ(Bytes(tag.begin() + 3, tag.begin() + 7), Text("Clip"));
        EXPECT_EQ(Bytes(tag.begin() + 93, tag.begin() + 97), Text("2024"));
        if (c.tag.Track != 0) {
            EXPECT_EQ(Bytes(tag.begin() + 97, tag.begin() + 125), Bytes(28, 'n'));
            EXPECT_EQ(tag[125], 0);
            EXPECT_EQ(tag[126], c.tag.Track);
        } else {
            EXPECT_EQ(Bytes(tag.begin() + 97, tag.begin() + 127), Bytes(30, 'n'));
        }
        EXPECT_EQ(tag[127], 17);
    }
}

// Audio whose last 128 bytes begin with "TAG" is still audio: the new tag goes after it.
TEST_F(ClipWriter, TagFollowsAudioThatEndsLikeATag) {
    Bytes last = Frame(Mpeg1At44k, 1);
    // "TAG" now stands 128 bytes before the second frame's end, where a trailing ID3v1 tag would
    // begin if the clip ended there.
    std::memcpy(last.data() + last.size() - 128, "TAG", 3);
    const Bytes audio = Concat({Frames(Mpeg1At44k, 1), last});
    LoadSource(Concat({audio, Frames(Mpeg1At44k, 1, 2)}));
    // 0 to 50 ms takes two frames: after one frame the clip has 26 ms, short of 50; after two it
    // has 52.
    const Bytes clip = Save(0, 50, NewTag(3));
    // The whole second frame stays audio and the new tag comes after it, so no part of the frame
    // is taken as a tag to replace.
    ASSERT_EQ(clip.size(), audio.size() + 128);
    EXPECT_EQ(Bytes(clip.begin(), clip.end() - 128), audio);
    EXPECT_EQ(Bytes(clip.end() - 128, clip.end() - 128 + 7), Text("TAGClip"));
}

// Standard output may be a file, a file opened for appending or a pipe; every one gets the
// same bytes.
TEST_F(ClipWriter, WritesToAnOpenDescriptor) {
    Bytes audio = Frames(Mpeg1At44k, 30);
    LoadSource(Concat({audio, Id3v1Tag("Old", 0, 9, 1)}));
    const auto tag = snipora::EncodeId3v1Tag(NewTag(3));
    const Bytes expected = Concat({audio, Bytes(tag.begin(), tag.end())});
    // With no start or end set, the expected bytes are all the audio, so the request's default
    // range covers the whole source.
    snipora::ClipRequest request;
    request.source = engine.Info.FileName;
    request.id3v1 = tag;
    const auto writeTo = [&](int fd) {
        request.output = snipora::ClipOutput::Descriptor(fd, "standard output");
        const snipora::ClipResult result = snipora::MakeClip(request);
        EXPECT_FALSE(result.failure) << result.failure.Text();
    };
    for (const int flags : {O_WRONLY | O_CREAT | O_TRUNC, O_WRONLY | O_CREAT | O_APPEND}) {
        SCOPED_TRACE(flags);
        // Removing the file first makes the O_APPEND case start empty, so both descriptors must
        // end up holding exactly the clip.
        std::filesystem::remove(Out());
        const int fd = ::open(Out().c_str(), flags, 0644);
        ASSERT_GE(fd, 0);
        writeTo(fd);
        ::close(fd);
        EXPECT_EQ(ReadFile(Out()), expected);
    }

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    Bytes piped;
    // The reader drains the pipe while MakeClip writes into it, so the writer never waits on a
    // full pipe with nobody reading.
    std::thread reader([&] {
        std::uint8_t chunk[4096];
        for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
            piped.insert(piped.end(), chunk, chunk + n);
    });
    // Closing the write end after the clip is written makes read return 0, which ends the reader
    // thread; join would wait forever otherwise.
    writeTo(pipeEnds[1]);
    ::close(pipeEnds[1]);
    reader.join();
    ::close(pipeEnds[0]);
    EXPECT_EQ(piped, expected);
}

TEST_F(ClipWriter, ReplacesAnExistingOutputInsteadOfAppending) {
    // 5000 bytes of 0x77 are longer than the clip, so any old bytes left behind or appended to
    // would show in the comparison.
    WriteFile(Out(), Bytes(5000, 0x77));
    LoadSource(Frames(Mpeg1At44k, 4));
    // 30 ms takes two 26.12 ms frames, since after one frame the clip is still short of 30.
    EXPECT_EQ(Save(0, 30), Frames(Mpeg1At44k, 2));
}

} // namespace
