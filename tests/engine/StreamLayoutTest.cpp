#include "engine/StreamLayout.h"
#include "engine/LeadingTag.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using snipora::FindFirstFrame;
using snipora::SourceFile;

// An ID3v2 tag of a given version and flags, `size` bytes after its header, and for a footer
// flag its ten-byte footer.
Bytes Tag(std::uint8_t version, std::uint8_t flags, std::int32_t size) {
    Bytes tag = Id3v2Tag(size);
    tag[3] = version;
    tag[5] = flags;
    if (version == 4 && (flags & 0x10) != 0) {
        Bytes footer(tag.begin(), tag.begin() + 10);
        footer[0] = '3', footer[1] = 'D', footer[2] = 'I';
        tag += footer;
    }
    return tag;
}

// The last n bytes of a frame, as a stream cut in the middle of one begins.
Bytes Tail(std::size_t n, std::uint8_t fill = 7) {
    const Bytes frame = Frame(Mpeg1At44k, fill);
    return Bytes(frame.end() - static_cast<std::ptrdiff_t>(n), frame.end());
}

// A frame's tail holding what looks like a header, whose next header is not where it says.
Bytes TailWithFalseSync() {
    Bytes tail = Tail(300);
    std::copy(Mpeg1At44k.begin(), Mpeg1At44k.end(), tail.begin() + 10);
    return tail;
}

TEST(StreamLayout, FindsTheFirstFrameBehindWhateverPrecedesIt) {
    const struct {
        const char* name;
        Bytes bytes;
        bool isMp3;
        int id3v2Size;
        int zeroPad;
    } cases[] = {
        {"ID3v2.4 tag with a footer", Concat({Tag(4, 0x10, 20), Frames(Mpeg1At44k, 2)}), true, 40,
         0},
        {"ID3v2.4 tag with a footer and zero bytes",
         Concat({Tag(4, 0x10, 20), Bytes(3, 0), Frames(Mpeg1At44k, 2)}), true, 40, 3},
        {"ID3v2.3 tag whose unused flag is set", Concat({Tag(3, 0x10, 20), Frames(Mpeg1At44k, 2)}),
         true, 30, 0},
        {"a second tag", Concat({Tag(3, 0, 20), Tag(4, 0, 30), Frames(Mpeg1At44k, 2)}), true, 30,
         40},
        {"a second tag with a footer and zero bytes",
         Concat({Tag(3, 0, 20), Tag(4, 0x10, 30), Bytes(5, 0), Frames(Mpeg1At44k, 2)}), true, 30,
         55},
        {"zero bytes, then the tail of a cut frame",
         Concat({Bytes(100, 0), Tail(200), Frames(Mpeg1At44k, 2)}), true, 0, 300},
        {"a recording begun mid-frame", Concat({Tail(250), Frames(Mpeg1At44k, 2)}), true, 0, 250},
        {"a tag, then the tail of a cut frame",
         Concat({Tag(3, 0, 20), Tail(250), Frames(Mpeg1At44k, 2)}), true, 30, 250},
        {"a false sync in the tail", Concat({TailWithFalseSync(), Frames(Mpeg1At44k, 2)}), true, 0,
         300},
        {"frame pair starting at the last place searched",
         Concat({Bytes(65535, 1), Frames(Mpeg1At44k, 2)}), true, 0, 65535},
        {"frame pair starting past the place searched",
         Concat({Bytes(65536, 1), Frames(Mpeg1At44k, 2)}), false, 0, 0},
        {"a single frame after other bytes", Concat({Tail(250), Frame(Mpeg1At44k, 1)}), false, 0,
         0},
        {"two frames of different sample rates",
         Concat({Tail(250), Frame(Mpeg1At44k, 1), Frame(Mpeg1At48k, 2)}), false, 0, 0},
        {"a tag, then only other tags", Concat({Tag(3, 0, 20), Tag(3, 0, 20)}), false, 30, 0},
        {"a second tag running past the end", Concat({Tag(3, 0, 20), Tag(3, 0, 20000)}), false, 30,
         0},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourceFile source(WriteFile(dir / "in.mp3", c.bytes));
        const snipora::StreamStart start = FindFirstFrame(source);
        EXPECT_EQ(start.isMp3, c.isMp3);
        EXPECT_EQ(start.id3v2Size, c.id3v2Size);
        EXPECT_EQ(start.zeroPad, c.zeroPad);
        if (c.isMp3) {
            EXPECT_EQ(start.header, Mpeg1At44k);
        }
    }
}

// A tag copied as it is ends where the first frame begins: the footer flag of ID3v2.4 is an
// unused bit in ID3v2.3, and taking it for a footer there copied ten bytes of the first frame.
TEST(LeadingTag, EndsWhereTheFirstFrameBegins) {
    TempFolder dir;
    const struct {
        const char* name;
        Bytes tag;
    } cases[] = {
        {"ID3v2.3 tag whose unused flag is set", Tag(3, 0x10, 20)},
        {"ID3v2.4 tag with a footer", Tag(4, 0x10, 20)},
        {"ID3v2.4 tag without one", Tag(4, 0, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourceFile source(WriteFile(dir / "tagged.mp3", c.tag + Frames(Mpeg1At44k, 2)));
        EXPECT_TRUE(snipora::LeadingId3v2(source) == c.tag);
        EXPECT_EQ(FindFirstFrame(source).id3v2Size, static_cast<std::int32_t>(c.tag.size()));
    }
}

} // namespace
