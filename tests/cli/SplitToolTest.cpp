// Runs the built snipora-cut's split on real lame files and checks what the pieces hold when
// they are put back together: the source's frames, or its decoded samples.
#include "engine/FrameWalker.h"
#include "engine/SourceFile.h"
#include "engine/StreamLayout.h"
#include "support/FfmpegDecoder.h"
#include "support/GaplessDecoder.h"
#include "support/RealFiles.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// limitBlocks: the file size limit (ulimit -f, 512-byte blocks) the tool runs under; 0 none.
ToolOutcome RunTool(const TempFolder& dir, const std::vector<std::string>& args,
                    int limitBlocks = 0) {
    // The "ulimit -f N; exec" prefix sets the limit in the same shell that then becomes the tool,
    // so the limit applies to the tool and the status is the tool's own; 20 blocks allows 20 × 512
    // = 10240 bytes in any file it writes.
    std::string command = ToolCommand(SNIPORA_CUT, args);
    if (limitBlocks > 0)
        command = "ulimit -f " + std::to_string(limitBlocks) + "; exec " + command;
    // The whole command goes to sh -c as one quoted argument, so the ";" and "exec" are read by
    // that inner shell.
    return RunShellCommand(dir, "sh -c " + ShellQuoted(command));
}

// The audio frames of a file, back to back: no tag, no information frame.
std::string AudioFrames(const std::string& file) {
    snipora::SourceFile source(file);
    // Starting at the first frame skips the leading tag and the information frame, and AudioEnd
    // stops the walk before any trailing tags, so only audio frames are appended.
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

// A directory iterator returns entries in no fixed order; sorting the full paths gives the tests a
// stable list whose order they match against the piece order. Hidden entries are listed too, so
// leftover temporary files show up in the comparisons.
std::vector<std::string> Pieces(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().string());
    std::ranges::sort(names);
    return names;
}

// Tracks at 0, 0.9 s (pregap from 0.6 s) and 2.1 s (pregap from 1.8 s), titles not in ASCII.
std::string CueSheetFor(const std::string& input) {
    // Cue INDEX times are minutes:seconds:frames at 75 frames a second, so 00:00:45 is 0.6 s,
    // 00:00:67 is about 0.893 s, 00:01:60 is 1.8 s and 00:02:08 is about 2.107 s. Only the input's
    // file name goes into the FILE line, so the sheet must sit beside the input.
    return "PERFORMER \"Ensemble Ærø\"\nTITLE \"Album Ü\"\nREM DATE 2001\nREM GENRE Jazz\n"
           "FILE \"" +
           fs::path(input).filename().string() +
           "\" MP3\n"
           "  TRACK 01 AUDIO\n    TITLE \"Prélude\"\n    INDEX 01 00:00:00\n"
           "  TRACK 02 AUDIO\n    TITLE \"夜曲\"\n    INDEX 00 00:00:45\n    INDEX 01 00:00:67\n"
           "  TRACK 03 AUDIO\n    TITLE \"Schluß\"\n    INDEX 00 00:01:60\n    INDEX 01 00:02:08\n";
}

// With one granule a frame (MPEG-2) libmpg123's synthesis filter may round a sample one step
// differently in a piece than in the whole; the tool says so for such a piece.
bool OneGranulePerFrame(const char* input) {
    // Only the file name is checked: of the inputs, only the mono 22 kHz fixture matches.
    return std::string(input).find("22k") != std::string::npos;
}

// Gives the largest absolute sample difference; b must be at least as long as a, which the caller
// ensures by asserting equal sizes first. The int16 values are promoted to int before subtraction,
// so 32767 - (-32768) = 65535 does not overflow.
int LargestStep(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

// One way of splitting: a name for the trace and the tool arguments that select it.
struct Way {
    const char* name;
    std::vector<std::string> args; // "CUE" stands for the sheet written beside the input
};

// Later tests pick "parts" by index as Ways[2], which yields exactly 4 pieces.
const Way Ways[] = {
    {"list", {"--split-at", "0.7,1.25,2.2"}},
    {"fixed length", {"--split-every", "0.9"}},
    {"parts", {"--split-parts", "4"}},
    {"cue sheet", {"--cue", "CUE"}},
    {"cue sheet, pregaps on their own", {"--cue", "CUE", "--pregap-own-track"}},
};

// Constant bitrate, variable bitrate, and a one-granule-per-frame input, so each test covers all
// three frame layouts.
const char* const Inputs[] = {"lame-cbr-stereo-44k.mp3", "lame-vbr-stereo-44k.mp3",
                              "lame-cbr-mono-22k.mp3"};

class SplitTool : public testing::Test {
protected:
    // Splits a copy of the input into the folder "out"; the piece paths in order.
    std::vector<std::string> Split(const char* input, const Way& way,
                                   const std::vector<std::string>& mode) {
        // The input is copied into the temporary folder so that the cue sheet's FILE line names a
        // file beside it; overwrite_existing lets one test call Split repeatedly.
        const std::string copy = dir / input;
        fs::copy_file(Fixture(input), copy, fs::copy_options::overwrite_existing);
        WriteFile(dir / "sheet.cue", CueSheetFor(copy));
        // The output folder is emptied and recreated so that Pieces sees only this run's files.
        fs::remove_all(dir / "out");
        fs::create_directory(dir / "out");
        std::vector<std::string> args = mode;
        for (const std::string& arg : way.args)
            args.push_back(arg == "CUE" ? dir / "sheet.cue" : arg);
        args.insert(args.end(), {"--out-dir", dir / "out", copy});
        const ToolOutcome run = RunTool(dir, args);
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
        // returns a value; on failure the caller still gets whatever pieces exist.
        EXPECT_EQ(run.status, 0) << run.err;
        return Pieces(dir / "out");
    }

    TempFolder dir;
};

TEST_F(SplitTool, FramePiecesJoinToTheSourceFrames) {
    for (const char* input : Inputs) {
        for (const Way& way : Ways) {
            // The empty mode runs a plain frame split; "--xing" also asks for information frames
            // and is checked for gapless decoding below.
            for (const char* mode : {"", "--xing"}) {
                SCOPED_TRACE(std::string(input) + ", " + way.name + " " + mode);
                const auto pieces =
                    Split(input, way,
                          *mode ? std::vector<std::string>{mode} : std::vector<std::string>{});
                ASSERT_GE(pieces.size(), 3u);
                std::string joined;
                for (const std::string& piece : pieces)
                    joined += AudioFrames(piece);
                // Joining the pieces' bare frames must give the source's frames exactly: no frame
                // lost, repeated or reordered across piece boundaries.
                EXPECT_TRUE(joined == AudioFrames(Fixture(input)));
                // Without --xing the pieces have no gapless information to check.
                if (*mode == '\0')
                    continue;
                for (const std::string& piece : pieces) {
                    const GaplessAudio audio = DecodeGapless(piece);
                    EXPECT_TRUE(audio.clean) << piece;
                    // The sample count announced by the piece's information frame must equal what
                    // the gapless decoder actually produced.
                    EXPECT_EQ(audio.announced, audio.Length()) << piece;
                }
            }
        }
    }
}

// Its information frame still counts the frames of the whole file: equal parts of that count
// would lie past the end of the audio.
TEST_F(SplitTool, AFileCutShortIsSplitByTheFramesItHolds) {
    const std::string whole = ReadText(Fixture("lame-cbr-stereo-44k.mp3"));
    // The first half of the bytes may end partway through a frame, while the information frame
    // still claims the whole file's frame count.
    const std::string input = WriteFile(dir / "short.mp3", whole.substr(0, whole.size() / 2));
    for (const char* mode : {"--xing", "--exact"}) {
        SCOPED_TRACE(mode);
        fs::remove_all(dir / "out");
        fs::create_directory(dir / "out");
        const ToolOutcome run =
            RunTool(dir, {mode, "--split-parts", "3", "--out-dir", dir / "out", input});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto pieces = Pieces(dir / "out");
        ASSERT_EQ(pieces.size(), 3u);
        if (std::string(mode) == "--exact")
            continue; // exact pieces may repeat a few frames, for the bit reservoir
        std::string joined;
        for (const std::string& piece : pieces)
            joined += AudioFrames(piece);
        EXPECT_TRUE(joined == AudioFrames(input));
    }
}

// The whole source is decoded once per input; each way's joined pieces are compared against that
// decode, and also against ffmpeg's decode when ffmpeg is present.
TEST_F(SplitTool, ExactPiecesDecodeToTheSourceSampleForSample) {
    for (const char* input : Inputs) {
        const GaplessAudio whole = DecodeGapless(Fixture(input));
        const FfmpegAudio wholeByFfmpeg =
            FfmpegInstalled() ? DecodeWithFfmpeg(Fixture(input)) : FfmpegAudio{};
        for (const Way& way : Ways) {
            SCOPED_TRACE(std::string(input) + ", " + way.name);
            const auto pieces = Split(input, way, {"--exact"});
            ASSERT_GE(pieces.size(), 3u);
            std::vector<std::int16_t> joined, joinedByFfmpeg;
            for (const std::string& piece : pieces) {
                const GaplessAudio audio = DecodeGapless(piece);
                // Each exact piece must announce precisely the samples it decodes to, otherwise
                // the joined total below would drift.
                EXPECT_EQ(audio.announced, audio.Length()) << piece;
                joined.insert(joined.end(), audio.samples.begin(), audio.samples.end());
                if (FfmpegInstalled()) {
                    const FfmpegAudio byFfmpeg = DecodeWithFfmpeg(piece);
                    joinedByFfmpeg.insert(joinedByFfmpeg.end(), byFfmpeg.samples.begin(),
                                          byFfmpeg.samples.end());
                }
            }
            // The sample counts must match before LargestStep, which reads both vectors at every
            // index of the first.
            ASSERT_EQ(joined.size(), whole.samples.size());
            // Exact match, except for the one-granule input, where a difference of one step is
            // tolerated.
            EXPECT_LE(LargestStep(joined, whole.samples), OneGranulePerFrame(input) ? 1 : 0);
            if (FfmpegInstalled()) {
                // ffmpeg's decode is held to exact equality for every input.
                EXPECT_TRUE(joinedByFfmpeg == wholeByFfmpeg.samples);
            }
        }
    }
}

TEST_F(SplitTool, CueTextsAndTheSourcePictureReachEveryPiece) {
    const std::string input = dir / "tagged.mp3";
    fs::copy_file(Fixture("lame-cbr-stereo-44k.mp3"), input);
    TagLib::ByteVector picture;
    // 3000 arbitrary bytes make a picture that is clearly non-trivial; the same bytes are compared
    // after the split.
    for (int i = 0; i < 3000; ++i)
        picture.append(static_cast<char>(i * 31 % 256));
    {
        TagLib::MPEG::File file(input.c_str());
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setMimeType("image/png");
        frame->setPicture(picture);
        file.ID3v2Tag(true)->addFrame(frame);
        ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v2));
    }
    // Named like the input with .cue, which is the sheet that --cue-beside finds.
    WriteFile(dir / "tagged.cue", CueSheetFor(input));
    fs::create_directory(dir / "out");
    const ToolOutcome run =
        RunTool(dir, {"--cue-beside", "--out-dir", dir / "out", "--id3v2.3", input});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto pieces = Pieces(dir / "out");
    ASSERT_EQ(pieces.size(), 3u);
    const char* const titles[] = {"Prélude", "夜曲", "Schluß"};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(pieces[i]);
        TagLib::MPEG::File file(pieces[i].c_str());
        TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->header()->majorVersion(), 3u);
        // to8Bit(true) yields UTF-8, so the non-ASCII titles from the sheet compare byte for byte.
        EXPECT_EQ(tag->title().to8Bit(true), titles[i]);
        EXPECT_EQ(tag->artist().to8Bit(true), "Ensemble Ærø");
        EXPECT_EQ(tag->album().to8Bit(true), "Album Ü");
        // The track frame holds "number/total", e.g. "2/3" for the second piece.
        EXPECT_EQ(tag->frameListMap()["TRCK"].front()->toString().to8Bit(),
                  std::to_string(i + 1) + "/3");
        const auto pictures = tag->frameListMap()["APIC"];
        ASSERT_EQ(pictures.size(), 1u);
        // The source's picture bytes must reach every piece unchanged, and exactly once.
        EXPECT_TRUE(
            static_cast<TagLib::ID3v2::AttachedPictureFrame*>(pictures.front())->picture() ==
            picture);
        if (FfmpegInstalled()) {
            const std::string probe = dir / "probe";
            // ffprobe's exit status is ignored; if it fails, the probe file is empty or stale and
            // the find checks below fail with its contents shown.
            std::system(("ffprobe -v error -show_entries format_tags=title,artist,album,track "
                         "-of default=nw=1 " +
                         ShellQuoted(pieces[i]) + " 2>/dev/null >" + ShellQuoted(probe))
                            .c_str());
            const std::string shown = ReadText(probe);
            EXPECT_NE(shown.find(std::string("TAG:title=") + titles[i]), std::string::npos)
                << shown;
            EXPECT_NE(shown.find("TAG:artist=Ensemble Ærø"), std::string::npos) << shown;
            EXPECT_NE(shown.find("TAG:track=" + std::to_string(i + 1) + "/3"), std::string::npos)
                << shown;
        }
    }
}

// Nothing of the input's pieces may appear, and no temporary file stay, whether the run stops
// at a usage error or at a write that fails halfway.
TEST_F(SplitTool, AFailedSplitLeavesNoPieceAndKeepsWhatWasThere) {
    const std::string input = dir / "in.mp3";
    fs::copy_file(Fixture("lame-cbr-stereo-44k.mp3"), input);
    fs::create_directory(dir / "out");
    // "in 2.mp3" is a name the split would produce, so it collides in "name taken" and is
    // overwritten by --replace unless the run rolls back.
    WriteFile(dir / "out/in 2.mp3", "kept");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // limitBlocks is passed to RunTool (0 means no limit); status is the expected exit code: 2
        // for argument errors, 3 for a write that fails.
        int limitBlocks;
        int status;
        const char* message;
    } cases[] = {
        // Two small pieces are complete before the third passes the limit.
        {"file size limit",
         {"--split-at", "0.5,1.0,7.0", "--replace"},
         20,
         3,
         "none of the 4 pieces"},
        {"time past the end", {"--split-at", "0:02,0:09"}, 0, 2, "0:09"},
        {"times out of order", {"--split-at", "0:03,0:02"}, 0, 2, "0:02"},
        {"name taken", {"--split-parts", "3"}, 0, 2, "already exists"},
        {"unknown field", {"--split-parts", "3", "--name", "{nope}"}, 0, 2, "nope"},
        {"two ways", {"--split-parts", "3", "--split-every", "1"}, 0, 2, "only one"},
        {"json without a dry run", {"--split-parts", "3", "--json"}, 0, 2, "--dry-run"},
        {"cue option without a sheet", {"--split-parts", "3", "--cue-any-file"}, 0, 2, "cue sheet"},
        {"no cue sheet beside it", {"--cue-beside"}, 0, 2, "no cue sheet"},
        {"a range with a split", {"--split-parts", "3", "--start", "1000"}, 0, 2, "--start"},
    };
    // The out folder is not reset between cases, since every case must leave it exactly as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--out-dir", dir / "out", input});
        const ToolOutcome run = RunTool(dir, args, c.limitBlocks);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Pieces lists hidden files as well, so this also proves that no temporary file is left
        // behind.
        EXPECT_EQ(Pieces(dir / "out"), std::vector<std::string>{dir / "out/in 2.mp3"});
        EXPECT_EQ(ReadText(dir / "out/in 2.mp3"), "kept");
    }
}

// Wherever TERM strikes, the input's pieces are there all together or not at all, and no
// temporary file is left. KILL cannot be held off while the finished pieces take their names,
// so it may leave the first of them, each whole, and the hidden folder the others wait in.
TEST_F(SplitTool, KilledRunLeavesAllPiecesOrNone) {
    const std::string input = dir / "in.mp3";
    fs::copy_file(Fixture("lame-cbr-stereo-44k.mp3"), input);
    // Output is discarded; only the files left on disk matter.
    const auto run = [&](const std::string& folder) {
        return ShellQuoted(SNIPORA_CUT) + " --exact --split-every 0.1 --out-dir " +
               ShellQuoted(folder) + " " + ShellQuoted(input) + " >/dev/null 2>&1";
    };
    fs::create_directory(dir / "whole");
    // An uninterrupted run gives the reference pieces: 8 seconds at 0.1 s each makes 80.
    ASSERT_EQ(std::system(run(dir / "whole").c_str()), 0);
    const std::vector<std::string> whole = Pieces(dir / "whole");
    ASSERT_EQ(whole.size(), 80u);
    for (const char* signal : {"TERM", "KILL"}) {
        for (const char* delay : {"0", "0.002", "0.005", "0.01", "0.02", "0.05"}) {
            SCOPED_TRACE(std::string(signal) + " after " + delay);
            fs::remove_all(dir / "out");
            fs::create_directory(dir / "out");
            // The tool runs in the background and is signalled after the given delay in seconds;
            // kill errors are silenced because the tool may already have exited, and wait reaps
            // it.
            const std::string command = run(dir / "out") + " & pid=$!; sleep " + delay +
                                        "; kill -" + signal + " $pid 2>/dev/null; wait";
            // The exit status is ignored because the signal may or may not arrive before the run
            // ends.
            std::system(("sh -c " + ShellQuoted(command)).c_str());
            std::vector<std::string> left = Pieces(dir / "out");
            // A KILL may leave the hidden ".snipora-" folder in which the finished pieces wait; it
            // is dropped before the piece checks.
            if (std::string(signal) == "KILL")
                std::erase_if(left, [](const std::string& name) {
                    return fs::path(name).filename().string().starts_with(".snipora-") &&
                           fs::is_directory(name);
                });
            if (std::string(signal) == "TERM") {
                EXPECT_TRUE(left.empty() || left.size() == whole.size()) << left.size();
            }
            ASSERT_LE(left.size(), whole.size());
            // Both lists are sorted, so whatever is left must be a leading run of the reference
            // pieces, each with the same name and identical bytes.
            for (std::size_t i = 0; i < left.size(); ++i) {
                EXPECT_EQ(fs::path(left[i]).filename(), fs::path(whole[i]).filename());
                EXPECT_EQ(ReadText(left[i]), ReadText(whole[i])) << left[i];
            }
        }
    }
}

// A file system that fills up during the split: no piece, no temporary file, and the file that
// was there before is kept. Needs a small file system of its own, which only root can mount.
TEST_F(SplitTool, AFullDiskLeavesNoPieceAndKeepsWhatWasThere) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    const std::string input = dir / "in.mp3";
    fs::copy_file(Fixture("lame-cbr-stereo-44k.mp3"), input);
    const std::string full = dir / "full";
    fs::create_directory(full);
    // A 64 KiB tmpfs is too small for four pieces of the input, so a write runs out of space
    // partway through.
    if (std::system(("mount -t tmpfs -o size=64k tmpfs " + ShellQuoted(full)).c_str()) != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    WriteFile(dir / "full/in 2.mp3", "kept");
    const ToolOutcome run =
        RunTool(dir, {"--split-parts", "4", "--replace", "--out-dir", full, input});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("none of the 4 pieces"), std::string::npos) << run.err;
    EXPECT_EQ(Pieces(full), std::vector<std::string>{dir / "full/in 2.mp3"});
    EXPECT_EQ(ReadText(dir / "full/in 2.mp3"), "kept");
    // Non-fatal EXPECTs above let the test reach the unmount even when a check fails.
    EXPECT_EQ(std::system(("umount " + ShellQuoted(full)).c_str()), 0);
}

TEST_F(SplitTool, KeepTagsPutsTheSourceTagBeforeASingleClip) {
    const std::string input = Fixture("lame-cbr-stereo-44k.mp3");
    const std::string source = ReadText(input);
    ASSERT_EQ(source.substr(0, 3), "ID3");
    // ID3v2 stores the tag size as four sync-safe bytes of 7 bits each, excluding the 10-byte
    // header; bytes 00 00 02 01 give 2 × 128 + 1 = 257, plus 10 = 267.
    const std::size_t tagSize =
        10 + ((std::size_t(source[6]) & 0x7F) << 21) + ((std::size_t(source[7]) & 0x7F) << 14) +
        ((std::size_t(source[8]) & 0x7F) << 7) + (std::size_t(source[9]) & 0x7F);
    const std::string kept = dir / "kept.mp3", plain = dir / "plain.mp3";
    EXPECT_EQ(RunTool(dir, {"--keep-tags", "--end", "2000", input, kept}).status, 0);
    EXPECT_EQ(RunTool(dir, {"--end", "2000", input, plain}).status, 0);
    // The kept clip must be the source's tag bytes followed by exactly what the plain run writes,
    // and the plain run must not start with a tag of its own.
    EXPECT_EQ(ReadText(kept), source.substr(0, tagSize) + ReadText(plain));
    EXPECT_NE(ReadText(plain).substr(0, 3), "ID3");
}

TEST_F(SplitTool, DryRunListsThePiecesAsTheRealRunWouldWriteThemAndWritesNothing) {
    const std::string input = dir / "in.mp3";
    fs::copy_file(Fixture("lame-cbr-stereo-44k.mp3"), input);
    const std::string other = dir / "other.mp3";
    fs::copy_file(Fixture("lame-cbr-mono-22k.mp3"), other);
    // With no --out-dir the pieces would go beside the input, so this file occupies the name of
    // the second piece.
    WriteFile(dir / "in 2.mp3", "taken");
    const ToolOutcome exact =
        RunTool(dir, {"--split-every", "0:03", "--dry-run", "--exact", input});
    EXPECT_EQ(exact.status, 0) << exact.err;
    // Exact pieces cut at the requested times: the third piece runs from 6 s to the end of the 8 s
    // file.
    EXPECT_NE(exact.out.find("0:00:06.000\t0:00:08.000"), std::string::npos) << exact.out;
    // Frames go to the piece their first sample lies in: the times move to the frames' edges.
    const ToolOutcome frames = RunTool(dir, {"--split-every", "0:03", "--dry-run", input});
    EXPECT_EQ(frames.status, 0) << frames.err;
    // Without --exact the cut moves to a frame edge, so the third piece starts a little after 6 s.
    EXPECT_NE(frames.out.find("\n3\t0:00:06.009\t0:00:08.000"), std::string::npos) << frames.out;
    EXPECT_NE(frames.out.find("in 2.mp3\t\texists: needs --replace\n"), std::string::npos)
        << frames.out;

    const ToolOutcome json =
        RunTool(dir, {"--split-every", "0:03", "--dry-run", "--json", input, other});
    EXPECT_EQ(json.status, 0) << json.err;
    // JSON output covers both inputs, in the order given, inside one object; the single newline
    // below means it is one line long.
    EXPECT_EQ(json.out.find("{\"inputs\": [{\"input\": \"" + input + "\""), 0u) << json.out;
    EXPECT_NE(json.out.find("{\"input\": \"" + other + "\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"exists\": true"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"frame_start\": \"0:00:06.009\""), std::string::npos) << json.out;
    EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 1);
    // Sorted, "in 2.mp3" comes before "in.mp3" because a space sorts before '.', so the folder
    // holds exactly the three files set up above.
    EXPECT_EQ(Pieces(dir.Path()), (std::vector<std::string>{dir / "in 2.mp3", input, other}));
}

TEST_F(SplitTool, PieceNamesMakeTheirFoldersInsideTheOutDirOnly) {
    const std::string input = dir / "set.mp3";
    fs::copy_file(Fixture("lame-cbr-stereo-44k.mp3"), input);
    WriteFile(dir / "sheet.cue", CueSheetFor(input));
    WriteFile(dir / "times.txt", "# where the tracks begin\n0.9\n2.1  # the last\n");
    // Neither "new" nor "new/deeper" exists when each case starts.
    const std::string out = dir / "new/deeper";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> pieces; // under out
    };
    const Case cases[] = {
        {"a missing out-dir and its parents are made",
         {"--split-parts", "2", "--name", "{n}.mp3"},
         {"1.mp3", "2.mp3"}},
        {"folders of the template's own, fields of the cue sheet",
         {"--cue", dir / "sheet.cue", "--name", "{album}/{track} {title}"},
         {"Album Ü/01 Prélude.mp3", "Album Ü/02 夜曲.mp3", "Album Ü/03 Schluß.mp3"}},
        {"names every common file system takes",
         {"--split-parts", "2", "--name", "a:b? {n}", "--safe-names"},
         {"a_b_ 1.mp3", "a_b_ 2.mp3"}},
        {"times from a file, named by their times",
         {"--split-at", "@" + dir / "times.txt", "--name", "{start}-{end}"},
         {"0-00-00.000-0-00-00.900.mp3", "0-00-00.900-0-00-02.100.mp3",
          "0-00-02.100-0-00-08.000.mp3"}},
    };
    for (const Case& c : cases) {
        // Deleting "new" makes every case start with the out-dir missing again.
        fs::remove_all(dir / "new");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--out-dir", out, input});
        const ToolOutcome run = RunTool(dir, args);
        EXPECT_EQ(run.status, 0) << c.what << "\n" << run.err;
        std::vector<std::string> found;
        // Paths relative to the out-dir show the folders made by the name template as well as the
        // file names.
        for (const auto& entry : fs::recursive_directory_iterator(out))
            if (entry.is_regular_file())
                found.push_back(fs::relative(entry.path(), out).string());
        std::ranges::sort(found);
        EXPECT_EQ(found, c.pieces) << c.what;
    }
    const ToolOutcome outside =
        RunTool(dir, {"--split-parts", "2", "--name", "../{n}", "--out-dir", out, input});
    EXPECT_EQ(outside.status, 2);
    EXPECT_NE(outside.err.find("its folders lie inside --out-dir"), std::string::npos)
        << outside.err;
    WriteFile(dir / "file", "x");
    const ToolOutcome blocked =
        RunTool(dir, {"--split-parts", "2", "--out-dir", dir / "file/sub", input});
    EXPECT_EQ(blocked.status, 3) << blocked.err;
}

// Players reckon the length of a VBR piece without an information frame from its first
// frame's bitrate, as if all of it were coded so.
TEST_F(SplitTool, VbrPiecesAndClipsTellTheirLengthThroughAnInformationFrame) {
    if (std::system("/usr/bin/python3 -c 'import mutagen' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-mutagen is not installed";
    // Returns -1 when mutagen fails, so the length check then fails too, after its own status
    // check has reported why.
    const auto lengthInMutagen = [&](const std::string& file) {
        const ToolOutcome run =
            RunShellCommand(dir, "/usr/bin/python3 -c 'import sys, mutagen.mp3; "
                                 "print(mutagen.mp3.MP3(sys.argv[1]).info.length)' " +
                                     ShellQuoted(file));
        EXPECT_EQ(run.status, 0) << run.err;
        return run.status == 0 ? std::stod(run.out) : -1.0;
    };
    const auto expectTrueLength = [&](const std::string& file) {
        const GaplessAudio audio = DecodeGapless(file);
        ASSERT_GT(audio.rate, 0) << file;
        // The tolerance is one frame of 1152 samples, e.g. about 26 ms at 44100 Hz.
        EXPECT_NEAR(lengthInMutagen(file), static_cast<double>(audio.Length()) / audio.rate,
                    1152.0 / audio.rate)
            << file;
    };
    const char* const input = "lame-vbr-stereo-44k.mp3";
    // No mode arguments are passed, so any information frame in these VBR pieces is one the tool
    // writes by default.
    const auto pieces = Split(input, Ways[2], {});
    ASSERT_EQ(pieces.size(), 4u);
    for (const std::string& piece : pieces)
        expectTrueLength(piece);
    const std::string clip = dir / "clip.mp3";
    ASSERT_EQ(RunTool(dir, {"--start", "0.5", "--end", "2.0", Fixture(input), clip}).status, 0);
    expectTrueLength(clip);

    // The bare frames when asked for: the pieces hold the source's frames and nothing else.
    std::string joined;
    // With --frames-only and --no-tags the pieces are bare frames, so their whole bytes, joined,
    // must equal the source's frames.
    for (const std::string& piece : Split(input, Ways[2], {"--frames-only", "--no-tags"}))
        joined += ReadText(piece);
    EXPECT_TRUE(joined == AudioFrames(Fixture(input)));
    ASSERT_EQ(
        RunTool(dir, {"--frames-only", "--start", "0.5", "--end", "2.0", Fixture(input), clip})
            .status,
        0);
    // The clip must be nothing but frames: its bytes equal its own audio frames.
    EXPECT_TRUE(ReadText(clip) == AudioFrames(clip));
    // Asking for bare frames together with an information frame is rejected as an argument error.
    EXPECT_EQ(
        RunTool(dir, {"--frames-only", "--xing", "--end", "2.0", Fixture(input), clip}).status, 2);
}

// A piece holds the source's ReplayGain album values; the track's would level it wrongly.
TEST_F(SplitTool, PiecesLeaveOutTheSourcesTrackLoudness) {
    // The tag is built in memory with three user text frames: the track gain, the track peak and
    // the album gain.
    TagLib::ID3v2::Tag tag;
    tag.setTitle("Mix");
    for (const auto& [description, value] :
         {std::pair{"REPLAYGAIN_TRACK_GAIN", "1.33 dB"}, std::pair{"REPLAYGAIN_TRACK_PEAK", "0.9"},
          std::pair{"REPLAYGAIN_ALBUM_GAIN", "-2.10 dB"}}) {
        auto frame =
            std::make_unique<TagLib::ID3v2::UserTextIdentificationFrame>(TagLib::String::UTF8);
        frame->setDescription(description);
        frame->setText(value);
        // The tag takes ownership of each frame, hence release.
        tag.addFrame(frame.release());
    }
    const TagLib::ByteVector rendered = tag.render();
    // The input is that tag followed by the fixture's bare frames, without the fixture's own tag
    // or information frame.
    const std::string input =
        WriteFile(dir / "gained.mp3", std::string(rendered.data(), rendered.size()) +
                                          AudioFrames(Fixture("lame-cbr-stereo-44k.mp3")));
    fs::create_directory(dir / "out");
    const ToolOutcome run = RunTool(dir, {"--split-parts", "2", "--out-dir", dir / "out", input});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto pieces = Pieces(dir / "out");
    ASSERT_EQ(pieces.size(), 2u);
    for (const std::string& piece : pieces) {
        // false skips reading audio properties; only the tag is needed.
        TagLib::MPEG::File file(piece.c_str(), false);
        ASSERT_NE(file.ID3v2Tag(), nullptr) << piece;
        std::vector<std::string> descriptions;
        for (TagLib::ID3v2::Frame* frame : file.ID3v2Tag()->frameListMap()["TXXX"])
            descriptions.push_back(dynamic_cast<TagLib::ID3v2::UserTextIdentificationFrame*>(frame)
                                       ->description()
                                       .to8Bit(true));
        // Of the three ReplayGain frames, only the album gain may remain in each piece.
        EXPECT_EQ(descriptions, std::vector<std::string>{"REPLAYGAIN_ALBUM_GAIN"}) << piece;
    }
}

// One granule a frame: libmpg123 may round a sample of an exact piece one step differently.
TEST_F(SplitTool, TheSummarySaysWhatTheSingleClipsNotesSay) {
    const std::string input = dir / "in.mp3";
    fs::copy_file(Fixture("lame-cbr-mono-22k.mp3"), input);
    fs::create_directory(dir / "out");
    const ToolOutcome run =
        RunTool(dir, {"--exact", "--split-parts", "3", "--out-dir", dir / "out", input});
    ASSERT_EQ(run.status, 0) << run.err;
    // With --exact on the one-granule input, the run's summary must carry the note about libmpg123
    // rounding.
    EXPECT_NE(run.out.find("(libmpg123 may round a few samples of piece"), std::string::npos)
        << run.out;
}

} // namespace
