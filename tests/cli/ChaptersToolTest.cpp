// Writes ID3v2 chapters with the built snipora-cut and reads them back with TagLib, mutagen and
// ffprobe: times, titles, order, and byte offsets that point at the frames each chapter holds.
#include "engine/FrameWalker.h"
#include "engine/SourceFile.h"
#include "engine/StreamLayout.h"
#include "support/FfmpegDecoder.h"
#include "support/PausedSound.h"
#include "support/RealFiles.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <taglib/chapterframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tableofcontentsframe.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the built snipora-cut binary, named by SNIPORA_CUT, as a shell command inside the test
// folder.
ToolOutcome RunTool(const TempFolder& dir, const std::vector<std::string>& args) {
    return RunShellCommand(dir, ToolCommand(SNIPORA_CUT, args));
}

// Concatenates the bytes of every audio frame from the first frame up to any trailing tags. Tags
// at either end are left out, so two files can be compared on their audio alone.
std::string AudioFrames(const std::string& file) {
    snipora::SourceFile source(file);
    const snipora::StreamStart start = snipora::FindFirstFrame(source);
    std::string frames;
    snipora::FrameWalker walk(source, start.FirstFrame(),
                              snipora::AudioEnd(source.Size(), snipora::FindTrailingTags(source)));
    while (!walk.AtEnd()) {
        const snipora::WalkStep unit = walk.Step();
        frames.append(reinterpret_cast<const char*>(unit.bytes),
                      static_cast<std::size_t>(unit.length));
    }
    return frames;
}

// Paths are sorted so that the pieces from two runs can be paired by position.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().string());
    std::ranges::sort(names);
    return names;
}

// Times are in milliseconds. The byte fields are the offsets TagLib reports, which the test reads
// as counted from the file's start.
struct ReadChapter {
    std::string title;
    unsigned start = 0, end = 0; // ms
    unsigned startByte = 0, endByte = 0;
};

// topLevelOrdered is true only when the single CTOC is marked both top-level and ordered.
struct ReadBack {
    std::vector<ReadChapter> chapters; // in the order of the table of contents
    bool topLevelOrdered = false;
    std::string tocTitle;
};

// What TagLib finds.
ReadBack ReadWithTagLib(const std::string& file) {
    ReadBack back;
    TagLib::MPEG::File mpeg(file.c_str());
    TagLib::ID3v2::Tag* tag = mpeg.ID3v2Tag();
    // When there is no tag, or not exactly one CTOC, the result is empty, and the caller's size
    // check then fails.
    if (tag == nullptr)
        return back;
    const TagLib::ID3v2::FrameList tocs = tag->frameList("CTOC");
    if (tocs.size() != 1)
        return back;
    const auto* toc = static_cast<const TagLib::ID3v2::TableOfContentsFrame*>(tocs.front());
    back.topLevelOrdered = toc->isTopLevel() && toc->isOrdered();
    // If the CTOC holds several TIT2 frames, the last one wins.
    for (const auto* frame : toc->embeddedFrameList("TIT2"))
        back.tocTitle = frame->toString().to8Bit(true);
    // The loop walks the CTOC's child ids and matches each against every CHAP frame, so chapters
    // come out in table order rather than in frame order. A CHAP frame that no child names is
    // never read.
    for (const TagLib::ByteVector& id : toc->childElements()) {
        for (const TagLib::ID3v2::Frame* frame : tag->frameList("CHAP")) {
            const auto* chapter = static_cast<const TagLib::ID3v2::ChapterFrame*>(frame);
            if (chapter->elementID() != id)
                continue;
            ReadChapter read{{},
                             chapter->startTime(),
                             chapter->endTime(),
                             chapter->startOffset(),
                             chapter->endOffset()};
            for (const auto* title : chapter->embeddedFrameList("TIT2"))
                read.title = title->toString().to8Bit(true);
            back.chapters.push_back(read);
        }
    }
    return back;
}

// "title start end" a line per chapter, from mutagen and from ffprobe, in ms.
std::string ChapterLines(const ReadBack& back) {
    std::string lines;
    for (const ReadChapter& chapter : back.chapters)
        lines += chapter.title + " " + std::to_string(chapter.start) + " " +
                 std::to_string(chapter.end) + "\n";
    return lines;
}

// The file path is passed to the Python script as argv[1]. For each CHAP frame, the script prints
// the title, start time and end time separated by spaces, which is the shape ChapterLines
// produces.
std::string MutagenLines(const TempFolder& dir, const std::string& file) {
    return RunShellCommand(dir,
                           "/usr/bin/python3 -c 'import sys, mutagen.id3 as m\n"
                           "t = m.ID3(sys.argv[1])\n"
                           "for c in t.getall(\"CHAP\"):\n"
                           "    print(c.sub_frames[\"TIT2\"].text[0], c.start_time, c.end_time)' " +
                               ShellQuoted(file))
        .out;
}

// The csv output gives start, end and title for each chapter, and awk reorders these fields to
// title, start, end so they match ChapterLines.
std::string FfprobeLines(const TempFolder& dir, const std::string& file) {
    return RunShellCommand(dir,
                           "ffprobe -v error -show_entries chapter=start,end:chapter_tags=title "
                           "-of csv=p=0 " +
                               ShellQuoted(file) + " | awk -F, '{ print $3, $1, $2 }'")
        .out;
}

bool MutagenInstalled() {
    return std::system("/usr/bin/python3 -c 'import mutagen' >/dev/null 2>&1") == 0;
}

// Every reader finds the chapters TagLib finds, and each chapter's bytes are the frames of
// the matching piece.
void ExpectChapters(const TempFolder& dir, const std::string& file,
                    const std::vector<std::string>& titles,
                    const std::vector<std::string>& pieceFrames) {
    const ReadBack back = ReadWithTagLib(file);
    EXPECT_TRUE(back.topLevelOrdered);
    ASSERT_EQ(back.chapters.size(), titles.size());
    const std::string bytes = ReadText(file);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const ReadChapter& chapter = back.chapters[i];
        SCOPED_TRACE("chapter " + std::to_string(i + 1));
        EXPECT_EQ(chapter.title, titles[i]);
        // Chapters must be back to back: the first starts at 0 and each later one starts where the
        // previous one ends.
        EXPECT_EQ(chapter.start, i == 0 ? 0u : back.chapters[i - 1].end) << "back to back";
        // The chapter's byte range must be exactly the audio frames of the matching piece.
        // EXPECT_TRUE is used so that a failure does not print the binary contents.
        EXPECT_TRUE(bytes.substr(chapter.startByte, chapter.endByte - chapter.startByte) ==
                    pieceFrames[i]);
    }
    // Mutagen and ffprobe are optional, so their checks are skipped when the tool is missing.
    if (MutagenInstalled()) {
        EXPECT_EQ(MutagenLines(dir, file), ChapterLines(back));
    }
    if (FfmpegInstalled()) {
        EXPECT_EQ(FfprobeLines(dir, file), ChapterLines(back));
    }
}

// Each test gets a fresh temporary folder through this fixture.
class ChaptersTool : public testing::Test {
protected:
    // The frames of the pieces the split args give, in order.
    std::vector<std::string> PieceFrames(const std::string& input, std::vector<std::string> args) {
        // The folder is emptied first so that FilesIn sees only this run's pieces.
        fs::remove_all(dir / "pieces");
        fs::create_directory(dir / "pieces");
        // The arguments are taken by value, so the caller's list is left unchanged by these
        // additions.
        args.insert(args.end(), {"--no-tags", "--out-dir", dir / "pieces", input});
        const ToolOutcome run = RunTool(dir, args);
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> frames;
        for (const std::string& piece : FilesIn(dir / "pieces"))
            frames.push_back(AudioFrames(piece));
        return frames;
    }

    TempFolder dir;
};

TEST_F(ChaptersTool, ACueSheetsTracksBecomeChaptersInACopy) {
    const std::string input = dir / "book.mp3";
    fs::copy_file(Fixture("lame-vbr-stereo-44k.mp3"), input);
    // A cue INDEX is minutes:seconds:frames, with 75 frames per second. So 00:00:67 is 67/75 s,
    // about 893 ms, which matches the first chapter's end in the --info line below. 00:02:08 is
    // about 2107 ms.
    const std::string sheet =
        WriteFile(dir / "book.cue", std::string("TITLE \"Buch\"\nFILE \"book.mp3\" MP3\n"
                                                "  TRACK 01 AUDIO\n    TITLE \"Prélude\"\n"
                                                "    INDEX 01 00:00:00\n"
                                                "  TRACK 02 AUDIO\n    TITLE \"夜曲\"\n"
                                                "    INDEX 01 00:00:67\n"
                                                "  TRACK 03 AUDIO\n    TITLE \"Schluß\"\n"
                                                "    INDEX 01 00:02:08\n"));
    fs::create_directory(dir / "out");
    const std::string before = ReadText(input);
    const ToolOutcome run =
        RunTool(dir, {"--chapters", "--cue", sheet, "--out-dir", dir / "out", input});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadText(input), before) << "a copy leaves the file as it was";
    const std::string copy = dir / "out/book.mp3";
    // Adding chapters must not change any audio frame of the copy.
    EXPECT_TRUE(AudioFrames(copy) == AudioFrames(input));
    // Splitting the untouched input by the same cue sheet gives the frames that each chapter's
    // byte range must match.
    ExpectChapters(dir, copy, {"Prélude", "夜曲", "Schluß"}, PieceFrames(input, {"--cue", sheet}));
    EXPECT_EQ(ReadWithTagLib(copy).tocTitle, "Buch");

    const ToolOutcome info = RunTool(dir, {"--info", copy});
    EXPECT_NE(info.out.find("Chapters: 3 (Buch)\n  1. 000:00:00.000 - 000:00:00.893"),
              std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find(": Schluß\n"), std::string::npos);
}

// The pieces of a file split by its own chapters are those of its source split by the cue
// sheet the chapters were written from, tags and all: the chapters describe the whole file
// and stay out of the pieces' tags.
TEST_F(ChaptersTool, AFileSplitByItsChaptersGivesTheCueSplitOfItsSource) {
    const std::string input = dir / "book.mp3";
    fs::copy_file(Fixture("lame-vbr-stereo-44k.mp3"), input);
    const std::string sheet =
        WriteFile(dir / "book.cue", std::string("TITLE \"Buch\"\nFILE \"book.mp3\" MP3\n"
                                                "  TRACK 01 AUDIO\n    TITLE \"A\"\n"
                                                "    INDEX 01 00:00:00\n"
                                                "  TRACK 02 AUDIO\n    TITLE \"B\"\n"
                                                "    INDEX 01 00:00:67\n"
                                                "  TRACK 03 AUDIO\n    TITLE \"C\"\n"
                                                "    INDEX 01 00:02:08\n"));
    fs::create_directory(dir / "chaptered");
    ASSERT_EQ(
        RunTool(dir, {"--chapters", "--cue", sheet, "--out-dir", dir / "chaptered", input}).status,
        0);
    // Both splits run once without tags and once in --xing mode, and the output folders are
    // recreated for each mode.
    for (const char* mode : {"--no-tags", "--xing"}) {
        SCOPED_TRACE(mode);
        for (const char* folder : {"by-cue", "by-chapters"}) {
            fs::remove_all(dir / folder);
            fs::create_directory(dir / folder);
        }
        ASSERT_EQ(RunTool(dir, {"--cue", sheet, mode, "--out-dir", dir / "by-cue", input}).status,
                  0);
        const ToolOutcome run = RunTool(dir, {"--split-chapters", mode, "--out-dir",
                                              dir / "by-chapters", dir / "chaptered/book.mp3"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> byCue = FilesIn(dir / "by-cue");
        const std::vector<std::string> byChapters = FilesIn(dir / "by-chapters");
        ASSERT_EQ(byCue.size(), 3u);
        ASSERT_EQ(byChapters.size(), 3u);
        // Pieces are paired by sorted name and must match byte for byte.
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(fs::path(byChapters[i]).filename(), fs::path(byCue[i]).filename());
            EXPECT_TRUE(ReadText(byChapters[i]) == ReadText(byCue[i])) << byCue[i];
        }
    }
    // The original input was never given chapters, so splitting it by chapters must fail with
    // status 2.
    const ToolOutcome none = RunTool(dir, {"--split-chapters", "--dry-run", input});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("no chapters"), std::string::npos) << none.err;
}

// The first pause runs from 1.5 s to 2.7 s, so its middle is at 2100 ms, where the second chapter
// is expected to start.
TEST_F(ChaptersTool, PausesBecomeChaptersInPlace) {
    const std::string input = EncodePassages(dir, "talk",
                                             {{Passage::Tone, 1.5},
                                              {Passage::Silence, 1.2},
                                              {Passage::Noise, 1.0, -12},
                                              {Passage::Silence, 1.5},
                                              {Passage::Tone, 1.0}},
                                             44100, 2, "-V 4");
    const std::string audio = AudioFrames(input);
    const std::vector<std::string> frames = PieceFrames(input, {"--split-silence"});
    ASSERT_EQ(frames.size(), 3u);
    const ToolOutcome run = RunTool(dir, {"--chapters", "--split-silence", input});
    ASSERT_EQ(run.status, 0) << run.err;
    // With no --out-dir, the input is rewritten in place, yet its audio must stay the same.
    EXPECT_TRUE(AudioFrames(input) == audio);
    ExpectChapters(dir, input, {"Chapter 1", "Chapter 2", "Chapter 3"}, frames);
    const ReadBack back = ReadWithTagLib(input);
    EXPECT_NEAR(back.chapters[1].start, 2100, 50) << "in the middle of the first pause";
}

TEST_F(ChaptersTool, AJoinGetsAChapterPerInput) {
    const std::vector<std::string> inputs = {Fixture("lame-cbr-stereo-44k.mp3"),
                                             Fixture("lame-vbr-stereo-44k.mp3")};
    const std::string joined = dir / "joined.mp3";
    const ToolOutcome run = RunTool(dir, {"--join", joined, "--chapters", inputs[0], inputs[1]});
    ASSERT_EQ(run.status, 0) << run.err;
    // The first file's tag has a title; the second has no tag and is called by its name.
    ExpectChapters(dir, joined, {"Fixture Tone", "lame-vbr-stereo-44k"},
                   {AudioFrames(inputs[0]), AudioFrames(inputs[1])});
    // The joined audio must be the two inputs' frames one after the other.
    EXPECT_TRUE(AudioFrames(joined) == AudioFrames(inputs[0]) + AudioFrames(inputs[1]));
}

} // namespace
