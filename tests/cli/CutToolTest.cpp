// Runs the built snipora-cut on small files made here and checks what a script would see:
// exit status, messages, and the clip's bytes.
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// MPEG-1 layer III, 128 kbit/s, 44100 Hz, no padding: 417 bytes, 26.122448979591837 ms.
constexpr std::size_t FrameBytes = 417;
// 100 frames of 417 bytes make 41700 bytes, or 41828 with the 128-byte ID3v1 tag, and last 100 *
// 1152 / 44100 s, about 2612 ms.
constexpr int SourceFrames = 100;

// Each frame filled with its index, so a clip shows which frames it took.
std::string Frames(int first, int count) {
    // AsText gives the helper's frames as a string, which is what the clip comparisons take.
    return AsText(::Frames(Mpeg1At44k, count, first));
}

// An ID3v1 tag with only title, track and genre set; the other fields keep the Id3v1Texts
// defaults.
std::string Id3v1(const std::string& title, std::uint8_t track, std::uint8_t genre) {
    Id3v1Texts texts;
    texts.Title = title;
    texts.Track = track;
    texts.Genre = genre;
    return AsText(Id3v1Tag(texts));
}

// Each test starts with song.mp3 (the 100 frames plus an ID3v1 tag), a text file, a run of 0xFF
// bytes with an .mp3 name, and a symlink to song.mp3.
class CutTool : public testing::Test {
protected:
    void SetUp() override {
        source = Frames(0, SourceFrames);
        WriteFile(dir / "song.mp3", source + Id3v1("Song", 3, 17));
        WriteFile(dir / "notes.txt", "these are not MP3 frames\n");
        // Counts as MP3 by its first byte, but holds no frame.
        WriteFile(dir / "ff.mp3", std::string(5000, '\xFF'));
        // The link's target is relative, so it resolves inside the temp folder.
        fs::create_symlink("song.mp3", dir / "link.mp3");
    }

    // stdoutTo, when not empty, is a file that standard output is sent to.
    ToolOutcome Cut(const std::vector<std::string>& args, const std::string& stdoutTo = "") {
        return RunShellCommand(dir, ToolCommand(SNIPORA_CUT, args), stdoutTo);
    }

    // The full path of a name inside the temp folder.
    std::string In(const char* name) const { return dir / name; }

    TempFolder dir;
    // The frames without the tag, kept to check after each run that song.mp3 was not changed.
    std::string source;
};

// Each case gives the exit status and a text that stdout and stderr must hold; an empty text
// matches anything. As the cases show, usage faults end with 2, an input that is not MP3 or a
// range with no audio ends with 1, and file problems end with 3. 9000 ms lies past the 2612 ms of
// song.mp3.
TEST_F(CutTool, ExitStatusAndMessageForEachOutcome) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out; // expected in stdout
        std::string err; // expected in stderr
    } cases[] = {
        {{"--help"}, 0, "usage: snipora-cut", ""},
        {{}, 2, "", "Try 'snipora-cut --help'"},
        {{"--start", "1:99", In("song.mp3"), In("clip.mp3")}, 2, "", "--start"},
        {{"--start", "1000000000001", In("song.mp3"), In("clip.mp3")}, 2, "", "out of range"},
        {{"--start", "2000", "--end", "1000", In("song.mp3"), In("clip.mp3")}, 2, "", "before"},
        {{"--start", "9000", In("song.mp3"), In("clip.mp3")}, 2, "", "past the playing time"},
        {{"--xing", "--start", "9000", In("song.mp3"), In("clip.mp3")},
         2,
         "",
         "past the playing time"},
        {{"--info", In("notes.txt")}, 1, "IsMp3: false", "notes.txt: not an MP3 file"},
        {{In("notes.txt"), In("clip.mp3")}, 1, "", "notes.txt: not an MP3 file"},
        {{In("song.mp3"), In("no-such-folder/clip.mp3")}, 3, "", "clip.mp3: cannot be created"},
        {{In("song.mp3"), In("song.mp3")}, 3, "", "is the input file"},
        {{In("song.mp3"), In("link.mp3")}, 3, "", "is the input file"},
        {{In("song.mp3"), dir.Path()}, 3, "", "is a folder"},
        {{"--start", "10000", "--end", "20000", In("song.mp3"), In("clip.mp3")},
         1,
         "",
         "clip.mp3: not written: the range holds no audio"},
        {{"--start", "1000", "--end", "1000", In("song.mp3"), In("clip.mp3")},
         1,
         "",
         "the range holds no audio"},
        {{In("ff.mp3"), In("clip.mp3")}, 1, "", "the range holds no audio"},
        {{"--end", "1000", In("song.mp3"), In("missing/clip.mp3")},
         3,
         "",
         "the folder " + In("missing") + " is not there"},
        {{"--info", In("missing.mp3")}, 3, "", "missing.mp3"},
        {{In("missing.mp3"), In("clip.mp3")}, 3, "", "missing.mp3"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& arg : c.args)
            joined += arg + " ";
        ToolOutcome run = Cut(c.args);
        EXPECT_EQ(run.status, c.status) << joined << "\n" << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << joined << "\n" << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << joined << "\n" << run.err;
        // No run here may leave a clip behind, whether it failed or was refused.
        EXPECT_FALSE(fs::exists(dir / "clip.mp3")) << joined;
        // The input, tag included, must be left as it was.
        EXPECT_EQ(ReadText(dir / "song.mp3"), source + Id3v1("Song", 3, 17)) << joined;
    }
}

// FileSize 41828 is 100 * 417 + 128, and Duration 2612 is 100 frames of 1152 samples at 44100 Hz.
// The encoder fields are null because the frames carry no information frame.
TEST_F(CutTool, InfoAsJson) {
    ToolOutcome run = Cut({"--info", "--json", In("song.mp3")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "{\"FileName\":\"" + In("song.mp3") +
                           R"(","FileSize":41828,"IsMp3":true,"Bitrate":128,"average_bitrate":128,)"
                           R"("SampleRate":44100,)"
                           R"("FrameSize":417,"Version":1,"Layer":3,"Padding":0,"Mono":false,)"
                           R"("Xing":false,"Id3v1Size":128,"Id3v2Size":0,"ApeSize":0,"ZeroPad":0,)"
                           R"("Duration":2612,"EncoderDelay":null,"EncoderPadding":null,)"
                           R"("InfoFrame":null,"SeekTable":false,)"
                           R"("Id3Tag":{"Title":"Song","Artist":"","Album":"",)"
                           R"("Year":"","Comment":"","Track":3,"Genre":17}})"
                           "\n");
}

// A frame lasts 1152 / 44100 s, or 26.12 ms. For 1000 to 2000 ms the clip is the 39 frames from
// index 39, so it lasts 39 * 26.12 = 1018.8 ms and holds 39 * 417 bytes. 100 ms needs 4 frames,
// since 3 end at 78.4 ms.
TEST_F(CutTool, ClipHoldsTheWholeFramesThatCoverTheRange) {
    struct Case {
        std::vector<std::string> times;
        int firstFrame;
        int frames;
        std::string clipMs;
    } cases[] = {
        // 38 frames end at 992.7 ms, so the frame holding 1000 ms is left out.
        {{"--start", "1000", "--end", "2000"}, 39, 39, "1018 ms (000:00:01.018)"},
        {{"--start=0:01", "--end=0:00:02.000"}, 39, 39, "1018 ms"},
        {{"--start", "-5", "--end", "100"}, 0, 4, "104 ms"}, // the span counts from 0
        {{}, 0, SourceFrames, "2612 ms"},
    };
    for (const Case& c : cases) {
        WriteFile(dir / "clip.mp3", std::string(100000, 'x')); // replaced, not appended to
        std::vector<std::string> args = c.times;
        args.insert(args.end(), {In("song.mp3"), In("clip.mp3")});
        ToolOutcome run = Cut(args);
        // times[1] is the first value given, or the whole option in the = form.
        std::string label = c.times.empty() ? "whole file" : c.times[1];
        EXPECT_EQ(run.status, 0) << label << "\n" << run.err;
        EXPECT_TRUE(ReadText(dir / "clip.mp3") == Frames(c.firstFrame, c.frames)) << label;
        // The clip is the frames alone: without tag options, the source's ID3v1 tag is not carried
        // over.
        std::string bytes = std::to_string(c.frames * FrameBytes) + " bytes of audio, ";
        EXPECT_NE(run.out.find(bytes + c.clipMs), std::string::npos) << label << "\n" << run.out;
    }
}

// The clip without the ID3v2 tag in front of it.
std::string AfterId3v2(const std::string& clip) {
    // Anything without a whole 10-byte ID3v2 header comes back unchanged.
    if (!clip.starts_with("ID3") || clip.size() < 10)
        return clip;
    std::size_t size = 0;
    // Bytes 6 to 9 hold the tag's size as 7-bit groups, not counting the 10-byte header. For
    // example, 00 00 02 01 gives 2 << 7 | 1 = 257, so the audio starts at byte 267. A footer is
    // not counted.
    for (int i = 6; i < 10; ++i)
        size = size << 7 | static_cast<unsigned char>(clip[static_cast<std::size_t>(i)]);
    return clip.substr(10 + size);
}

// A 40-byte title fits the ID3v2 tag whole but is cut to the 30-byte ID3v1 title field, with a
// warning. The comment gets the 28 bytes that ID3v1.1 leaves beside the track byte.
TEST_F(CutTool, TagOptionsGiveTheClipAnId3v2AndAnId3v1Tag) {
    std::string forty(40, 't');
    ToolOutcome run = Cut({"--end", "50", "--title", forty, "--comment", forty, "--track", "5",
                           "--genre", "rock", "--year", "1999", In("song.mp3"), In("clip.mp3")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("+ ID3v2 and ID3v1 tags"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("--title: \"" + forty + "\" is cut to the ID3v1 tag's 30 bytes"),
              std::string::npos)
        << run.err;
    // The genre "rock" is number 17 in the ID3v1 genre list.
    std::string tag = Id3v1(forty.substr(0, 30), 5, 17);
    // ID3v1 layout: "TAG", then the title at 3–32, artist, album, the year at 93–96 and the
    // comment at 97–124, followed by a zero, the track and the genre.
    tag.replace(93, 4, "1999");
    tag.replace(97, 28, forty.substr(0, 28));
    const std::string clip = ReadText(dir / "clip.mp3");
    // "ID3" with major version 4 and revision 0 marks an ID3v2.4 tag.
    EXPECT_TRUE(clip.starts_with(std::string("ID3\x04\x00", 5)));
    EXPECT_NE(clip.find(forty), std::string::npos);
    // --end 50 takes 2 frames, since one frame ends at 26.1 ms; the ID3v1 tag follows the audio.
    EXPECT_TRUE(AfterId3v2(clip) == Frames(0, 2) + tag);

    // No text for an ID3v2 frame: no ID3v2 tag.
    run = Cut({"--end", "50", "--year", "", In("song.mp3"), In("clip.mp3")});
    EXPECT_TRUE(ReadText(dir / "clip.mp3") == Frames(0, 2) + Id3v1("", 0, 255));
}

// The ID3v1 tag cannot hold some of the title, hence a warning, while the ID3v2.4 tag keeps title
// and artist as given. For ID3v2, --year refuses the day.month.year form, so no TDRC is written.
TEST_F(CutTool, TextsTheId3v1TagCannotHoldAreReadBackFromTheId3v2Tag) {
    const std::string title = "夜明けの歌 — Überall";
    ToolOutcome run = Cut({"--end", "50", "--title", title, "--artist", "Björk", "--year",
                           "01.02.2003", In("song.mp3"), In("clip.mp3")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("--title: the ID3v1 tag cannot hold some of"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("--year: \"01.02.2003\" is no date an ID3v2 tag takes"),
              std::string::npos)
        << run.err;
    TagLib::MPEG::File file((dir / "clip.mp3").c_str(), false);
    ASSERT_NE(file.ID3v2Tag(), nullptr);
    EXPECT_EQ(file.ID3v2Tag()->header()->majorVersion(), 4u);
    EXPECT_EQ(file.ID3v2Tag()->title().to8Bit(true), title);
    EXPECT_EQ(file.ID3v2Tag()->artist().to8Bit(true), "Björk");
    EXPECT_TRUE(file.ID3v2Tag()->frameListMap()["TDRC"].isEmpty());
}

TEST_F(CutTool, KeptTagsTakeTheTextsGivenAndKeepTheirOtherFrames) {
    // The input's tag has a title, an album and a TLEN frame, and is rendered once as v2.3 and
    // once as v2.4.
    TagLib::ID3v2::Tag own;
    own.setTitle("Whole Set");
    own.setAlbum("Live");
    auto length = std::make_unique<TagLib::ID3v2::TextIdentificationFrame>("TLEN");
    length->setText("2612");
    // In TagLib, addFrame takes ownership of the frame, hence release().
    own.addFrame(length.release());
    for (const auto version : {TagLib::ID3v2::v3, TagLib::ID3v2::v4}) {
        const TagLib::ByteVector rendered = own.render(version);
        WriteFile(dir / "tagged.mp3",
                  std::string(rendered.data(), rendered.size()) + Frames(0, SourceFrames));
        // --keep-tags keeps the input tag's version and album, replaces the title with the one
        // given, and drops TLEN.
        ToolOutcome run = Cut({"--end", "50", "--keep-tags", "--title", "Zugabe ♫",
                               In("tagged.mp3"), In("clip.mp3")});
        EXPECT_EQ(run.status, 0) << run.err;
        TagLib::MPEG::File file((dir / "clip.mp3").c_str(), false);
        ASSERT_NE(file.ID3v2Tag(), nullptr);
        EXPECT_EQ(file.ID3v2Tag()->header()->majorVersion(),
                  version == TagLib::ID3v2::v3 ? 3u : 4u);
        EXPECT_EQ(file.ID3v2Tag()->title().to8Bit(true), "Zugabe ♫");
        EXPECT_EQ(file.ID3v2Tag()->album().to8Bit(true), "Live");
        EXPECT_TRUE(file.ID3v2Tag()->frameListMap()["TLEN"].isEmpty());
        // The kept tag sits in front of the same 2 frames an untagged clip would hold.
        EXPECT_TRUE(AfterId3v2(ReadText(dir / "clip.mp3")).starts_with(Frames(0, 2)));
    }
}

// --xing adds an information frame to the same 39 frames, and 44399 samples at 44100 Hz round to
// 1007 ms. --exact takes times in samples: 441 to 44100 is 43659 samples, or 989.98 ms, shown as
// 990.
TEST_F(CutTool, XingAndExactCutsSayWhatTheyWrote) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {{"--xing", "--start", "1000", "--end", "2000"},
         0,
         "with an information frame, 39 frames, 44399 samples at 44100 Hz, 1007 ms",
         ""},
        // No delay in the source: silent frames carry the clip's own.
        {{"--exact", "--start", "441smp", "--end", "1smp"}, 2, "", "is before --start 441 smp"},
        {{"--exact", "--start", "441smp", "--end", "1000"},
         0,
         "43659 samples at 44100 Hz, 990 ms (000:00:00.990), samples 441 to 44100 of the source",
         ""},
        // Inside one frame that is not the clip's first.
        {{"--exact", "--start", "2000smp", "--end", "2040smp"},
         0,
         "samples 2000 to 2040 of the source; encoder delay 1471, padding 793; ffmpeg 5.1 plays "
         "the 848 samples before them too",
         ""},
        {{"--exact", "--start", "5000"}, 2, "", "--start lies past the end of the audio"},
        {{"--start", "441smp"}, 2, "", "a time in samples (441000smp) goes with --exact"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {In("song.mp3"), In("clip.mp3")});
        ToolOutcome run = Cut(args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << "\n" << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        // A clip is left only by a run that succeeds, and it is removed so the next case starts
        // without one.
        EXPECT_EQ(fs::exists(dir / "clip.mp3"), c.status == 0);
        fs::remove(dir / "clip.mp3");
    }
}

// Every mode meets every kind of output and range the same way: the clip, or a message, an exit
// status and nothing left behind.
TEST_F(CutTool, EveryModeTreatsOutputsAndRangesAlike) {
    ASSERT_EQ(::mkfifo(In("fifo").c_str(), 0644), 0);
    fs::create_directory(dir / "folder");
    // The folder's entries except stderr, sorted, so a run that leaves any file behind shows as a
    // difference from before.
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            if (entry.path().filename() != "stderr")
                found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<std::string> before = names();
    struct Case {
        const char* what;
        std::vector<std::string> args; // before INPUT and OUTPUT
        std::string output;
        // Status and err are listed in the order plain, --xing, --exact. An empty range, or one
        // past the audio, is a usage error (2) only with --exact; the other modes report no audio
        // with 1.
        int status[3]; // plain, --xing, --exact
        std::string err[3];
        // Most cases read song.mp3; the FIFO case reads the FIFO instead.
        std::string input = "song.mp3";
    };
    const std::string clip = In("clip.mp3");
    const Case cases[] = {
        {"a new file", {"--start", "1000", "--end", "2000"}, clip, {0, 0, 0}, {"", "", ""}},
        {"standard output",
         {"--start", "1000", "--end", "2000"},
         "-",
         {0, 0, 0},
         {"Wrote standard output", "Wrote standard output", "Wrote standard output"}},
        {"an empty range",
         {"--start", "1000", "--end", "1000"},
         clip,
         {1, 1, 2},
         {"the range holds no audio", "the range holds no audio", "the range is empty"}},
        {"a range past the audio",
         {"--start", "10000", "--end", "20000"},
         clip,
         {1, 1, 2},
         {"the range holds no audio", "the range holds no audio", "past the end of the audio"}},
        {"a folder", {}, In("folder"), {3, 3, 3}, {"is a folder", "is a folder", "is a folder"}},
        {"a FIFO", {}, In("fifo"), {3, 3, 3}, {"is a FIFO", "is a FIFO", "is a FIFO"}},
        {"a device",
         {},
         "/dev/null",
         {3, 3, 3},
         {"is a character device", "is a character device", "is a character device"}},
        {"a FIFO as input",
         {},
         clip,
         {3, 3, 3},
         {"is a FIFO, not a regular file", "is a FIFO, not a regular file",
          "is a FIFO, not a regular file"},
         "fifo"},
        {"the input",
         {},
         In("link.mp3"),
         {3, 3, 3},
         {"is the input file", "is the input file", "is the input file"}},
        {"no end", {"--start", "1000"}, clip, {0, 0, 0}, {"", "", ""}},
        {"only an end", {"--end", "1000"}, clip, {0, 0, 0}, {"", "", ""}},
    };
    // nullptr stands for the plain mode, which adds no flag.
    const char* const modes[] = {nullptr, "--xing", "--exact"};
    for (const Case& c : cases) {
        for (int mode = 0; mode < 3; ++mode) {
            SCOPED_TRACE(std::string(c.what) + " " + (modes[mode] ? modes[mode] : "plain"));
            std::vector<std::string> args = c.args;
            // The mode flag goes in front of the case's options.
            if (modes[mode])
                args.insert(args.begin(), modes[mode]);
            args.insert(args.end(), {In(c.input.c_str()), c.output});
            const std::string caught = In("caught.mp3");
            // For OUTPUT "-", standard output goes to caught.mp3 in the folder.
            ToolOutcome run = Cut(args, c.output == "-" ? caught : "");
            EXPECT_EQ(run.status, c.status[mode]) << run.err;
            EXPECT_NE(run.err.find(c.err[mode]), std::string::npos) << run.err;
            const bool written = c.status[mode] == 0;
            if (c.output == "-") {
                // The 1000–2000 ms clip is 39 frames, more than 30.
                EXPECT_GT(fs::file_size(caught), FrameBytes * 30);
                // With the clip on standard output, the summary goes to standard error.
                EXPECT_EQ(run.out, "");
                fs::remove(caught);
            } else if (c.output == clip) {
                EXPECT_EQ(fs::exists(clip), written);
                // "Wrote " plus the path opens stdout after a write and is absent after a refusal.
                EXPECT_EQ(run.out.find("Wrote " + clip), written ? 0u : std::string::npos);
                fs::remove(clip);
            }
            EXPECT_EQ(ReadText(dir / "song.mp3"), source + Id3v1("Song", 3, 17));
            // caught.mp3 and clip.mp3 were removed above, so any other new entry is a leftover
            // file.
            EXPECT_EQ(names(), before);
        }
    }
}

// Standard output opened on the input itself, for reading and writing or for appending.
TEST_F(CutTool, StandardOutputOnTheInputIsRefused) {
    // "1<>" opens the input read-write as standard output, and ">>" opens it for appending. Either
    // way the tool must see that its output is its input, end with 3, and leave the input
    // unchanged.
    const std::string original = ReadText(dir / "song.mp3");
    for (const char* mode : {"", "--xing", "--exact"}) {
        for (const char* redirect : {"1<>", ">>"}) {
            SCOPED_TRACE(std::string(mode) + " " + redirect);
            const std::string command = ShellQuoted(SNIPORA_CUT) + " " + mode + " --end 1000 " +
                                        ShellQuoted(In("song.mp3")) + " - " + redirect +
                                        ShellQuoted(In("song.mp3")) + " 2>" +
                                        ShellQuoted(In("err"));
            // std::system returns a wait status, and WEXITSTATUS takes the exit code from it.
            const int raw = std::system(command.c_str());
            EXPECT_EQ(WEXITSTATUS(raw), 3);
            EXPECT_NE(ReadText(dir / "err").find("standard output: is the input file"),
                      std::string::npos);
            EXPECT_EQ(ReadText(dir / "song.mp3"), original);
        }
    }
}

// After the ID3v2 tag, a Xing clip holds an information frame the size of one frame, then the 4
// frames for 100 ms, then the ID3v1 tag.
TEST_F(CutTool, XingClipKeepsItsTagAfterTheFrames) {
    ToolOutcome run =
        Cut({"--xing", "--end", "100", "--title", "Part", In("song.mp3"), In("clip.mp3")});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string clip = AfterId3v2(ReadText(dir / "clip.mp3"));
    ASSERT_EQ(clip.size(), FrameBytes + 4 * FrameBytes + 128);
    // "Info" sits after the 4-byte header and the 32 bytes of side information of an MPEG-1 stereo
    // frame.
    EXPECT_EQ(clip.substr(36, 4), "Info");
    EXPECT_TRUE(clip.substr(FrameBytes, 4 * FrameBytes) == Frames(0, 4));
    // The ID3v1 tag starts with "TAG", followed by the title.
    EXPECT_EQ(clip.substr(clip.size() - 128, 7), "TAGPart");
}

// The file begins with a Layer II header; --exact takes only Layer III and refuses it as a usage
// error, 2.
TEST_F(CutTool, ExactCutOfLayerTwoIsAUsageError) {
    WriteFile(dir / "song.mp2",
              std::string(4, '\0').replace(0, 4, "\xFF\xFD\x94\x44") + std::string(500, '\0'));
    ToolOutcome run = Cut({"--exact", In("song.mp2"), In("clip.mp3")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Layer III streams only; this one is Layer 2"), std::string::npos)
        << run.err;
}

// A device, a FIFO, a folder or a write-protected file in OUTPUT's place is never replaced,
// and the message says which it is.
TEST_F(CutTool, HostileOutputsAreLeftAsTheyAre) {
    ASSERT_EQ(::mkfifo(In("fifo").c_str(), 0644), 0);
    WriteFile(dir / "locked.mp3", "kept");
    // Owner read only: the tool must refuse to put a clip in its place.
    fs::permissions(dir / "locked.mp3", fs::perms::owner_read);
    fs::create_directory(dir / "folder");
    struct Case {
        std::string name;
        std::string reason;
        fs::file_type type;
    };
    std::vector<Case> cases = {
        {"fifo", "fifo: is a FIFO, not a regular file", fs::file_type::fifo},
        {"locked.mp3", "locked.mp3: is write-protected", fs::file_type::regular},
        {"folder", "folder: is a folder", fs::file_type::directory},
    };
    // A copy of /dev/full, where the system lets us make one: the original report's case.
    if (::mknod(In("full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0)
        cases.push_back(
            {"full", "full: is a character device, not a regular file", fs::file_type::character});
    const auto entries = [&] { // besides the file Cut catches standard error in
        return std::count_if(fs::directory_iterator(dir.Path()), fs::directory_iterator(),
                             [](const auto& entry) { return entry.path().filename() != "stderr"; });
    };
    const auto before = entries();
    for (const Case& c : cases) {
        ToolOutcome run = Cut({"--end", "100", In("song.mp3"), In(c.name.c_str())});
        EXPECT_EQ(run.status, 3) << c.name;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << c.name;
        // symlink_status looks at the entry itself, so an entry replaced by a new regular file
        // would show up here.
        EXPECT_EQ(fs::symlink_status(dir / c.name).type(), c.type) << c.name;
    }
    EXPECT_EQ(ReadText(dir / "locked.mp3"), "kept");
    // No temporary file may be left next to the outputs.
    EXPECT_EQ(entries(), before);
}

// OUTPUT "-" is standard output, a file or a pipe alike; the summary goes to standard error.
TEST_F(CutTool, DashWritesTheClipToStandardOutput) {
    const std::vector<std::string> args = {"--start", "1000", "--end",        "2000",
                                           "--title", "T",    In("song.mp3"), "-"};
    std::string command = ShellQuoted(SNIPORA_CUT);
    for (const std::string& arg : args)
        command += " " + ShellQuoted(arg);
    // --title puts an ID3v2 tag in front, which AfterId3v2 strips, and an ID3v1 tag (title T,
    // track 0, genre 255) after the 39 frames.
    const std::string expected = Frames(39, 39) + Id3v1("T", 0, 255);

    // Standard output redirected to out.mp3.
    ToolOutcome toFile = Cut(args, In("out.mp3"));
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_TRUE(AfterId3v2(ReadText(dir / "out.mp3")) == expected);
    // 16263 bytes are the 39 frames of 417 bytes; the summary goes to standard error.
    EXPECT_NE(toFile.err.find("Wrote standard output: 16263 bytes of audio"), std::string::npos)
        << toFile.err;

    // A pipe cannot be sought, so this checks that the tool writes the same bytes to a pipe as to
    // a file.
    const std::string piped = command + " 2>/dev/null | cat >" + ShellQuoted(In("piped.mp3"));
    // A pipeline's status is that of cat, so it is the checks on piped.mp3 that test the tool.
    EXPECT_EQ(std::system(piped.c_str()), 0);
    EXPECT_TRUE(AfterId3v2(ReadText(dir / "piped.mp3")) == expected);
    EXPECT_TRUE(ReadText(dir / "piped.mp3") == ReadText(dir / "out.mp3"));

    // An empty range refused for "-" writes nothing: the shell's redirection made empty.mp3, but
    // it stays empty.
    ToolOutcome empty = Cut(
        {"--start", "1000", "--end", "1000", "--title", "T", In("song.mp3"), "-"}, In("empty.mp3"));
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.err.find("standard output: not written: the range holds no audio"),
              std::string::npos)
        << empty.err;
    EXPECT_EQ(ReadText(dir / "empty.mp3"), "");
}

// Past its file size limit a cut says so and fails, leaving the old OUTPUT as it was and no
// partial file anywhere.
TEST_F(CutTool, CutPastTheFileSizeLimitLeavesNothingBehind) {
    // The earlier OUTPUT, which a failed cut must leave as it is.
    WriteFile(dir / "clip.mp3", "the earlier clip");
    // ulimit -f 8 caps any file the tool writes at 8 blocks, far less than the 41700-byte whole
    // clip, and ulimit -c 0 keeps a killed run from leaving a core file. exec makes the tool the
    // shell's own process, so its status is the one returned.
    const std::string command = "ulimit -c 0; ulimit -f 8; exec " + ShellQuoted(SNIPORA_CUT) + " " +
                                ShellQuoted(In("song.mp3")) + " " + ShellQuoted(In("clip.mp3")) +
                                " >/dev/null 2>" + ShellQuoted(In("stderr"));
    const int raw = std::system(("sh -c " + ShellQuoted(command)).c_str());
    // Writing past the limit raises SIGXFSZ, which by default ends the process. A normal exit with
    // 3 and "File too large" means the tool got the write error back instead.
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 3) << raw;
    EXPECT_NE(ReadText(dir / "stderr").find("clip.mp3: cannot be written (File too large)"),
              std::string::npos)
        << ReadText(dir / "stderr");
    // stderr is the test's own capture, removed before the listing.
    fs::remove(dir / "stderr");
    EXPECT_EQ(ReadText(dir / "clip.mp3"), "the earlier clip");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the fixture's files remain: no partial clip and no temporary file.
    EXPECT_EQ(names, (std::vector<std::string>{"clip.mp3", "ff.mp3", "link.mp3", "notes.txt",
                                               "song.mp3"}));
}

// Every write to /dev/full fails, here the --info listing on standard output, and that counts as
// an I/O error, 3.
TEST_F(CutTool, AnOutputThatCannotBeWrittenIsAnIoError) {
    ToolOutcome run = Cut({"--info", In("song.mp3")}, "/dev/full");
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("standard output"), std::string::npos) << run.err;
}

} // namespace
