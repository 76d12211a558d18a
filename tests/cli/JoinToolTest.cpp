// Runs the built snipora-cut's join on real lame files and checks what players and tools make
// of the joined file: its length, its seam, and its frames.
#include "engine/FrameWalker.h"
#include "engine/GaplessInfo.h"
#include "engine/SourceFile.h"
#include "engine/StreamLayout.h"
#include "support/FfmpegDecoder.h"
#include "support/GaplessDecoder.h"
#include "support/RealFiles.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

ToolOutcome RunTool(const TempFolder& dir, const std::vector<std::string>& args) {
    return RunShellCommand(dir, ToolCommand(SNIPORA_CUT, args));
}

// The audio frames of a file, back to back: no tag, no information frame.
std::string AudioFrames(const std::string& file, long* count = nullptr) {
    snipora::SourceFile source(file);
    const snipora::StreamStart start = snipora::FindFirstFrame(source);
    std::string frames;
    snipora::FrameWalker walk(source, start.FirstFrame(),
                              snipora::AudioEnd(source.Size(), snipora::FindTrailingTags(source)));
    while (!walk.AtEnd()) {
        const snipora::WalkStep unit = walk.Step();
        frames.append(reinterpret_cast<const char*>(unit.bytes),
                      static_cast<std::size_t>(unit.length));
        if (count != nullptr && unit.length > 0)
            ++*count;
    }
    return frames;
}

std::vector<std::string> Pieces(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().string());
    std::ranges::sort(names);
    return names;
}

// Seconds of a sound lame encodes as VBR, at the given rate.
std::string Encode(const TempFolder& dir, const std::string& name, double seconds, int rate) {
    const std::string file = dir / name;
    const std::string command = "sox -n -r " + std::to_string(rate) +
                                " -c 2 -b 16 -t wav - synth " + std::to_string(seconds) +
                                " pinknoise vol 0.3 2>/dev/null | lame " + "--quiet -V 4 - " +
                                ShellQuoted(file);
    EXPECT_EQ(std::system(command.c_str()), 0);
    return file;
}

// What a tool prints about a file, as a number of samples at rate.
long SamplesFrom(const TempFolder& dir, const std::string& command, long rate) {
    const ToolOutcome run = RunShellCommand(dir, command);
    EXPECT_EQ(run.status, 0) << command << ": " << run.err;
    return std::lround(std::atof(run.out.c_str()) * static_cast<double>(rate));
}

snipora::GaplessInfo Gap(const std::string& file) {
    snipora::SourceFile source(file);
    return snipora::ReadGaplessInfo(source, snipora::FindFirstFrame(source).FirstFrame());
}

// mp3val's warnings and problems but the one it gives every file without ID3v1 or APE tag.
std::string StreamComplaints(const std::string& report) {
    std::string complaints;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);)
        if ((line.starts_with("WARNING") || line.starts_with("PROBLEM")) &&
            line.find("No supported tags") == std::string::npos)
            complaints += line + "\n";
    return complaints;
}

bool Installed(const std::string& check) {
    return std::system((check + " >/dev/null 2>&1").c_str()) == 0;
}

class JoinTool : public testing::Test {
protected:
    TempFolder dir;
};

TEST_F(JoinTool, PiecesOfAFramesSplitJoinToTheSourceFrames) {
    struct Source {
        const char* name;
        bool declaresGap; // an information frame with the encoder's delay and padding
    };
    for (const auto& [input, declaresGap] :
         {Source{"lame-cbr-stereo-44k.mp3", true}, Source{"lame-vbr-stereo-44k.mp3", true},
          Source{"lame-cbr-mono-22k.mp3", false}}) {
        for (const bool xing : {false, true}) {
            SCOPED_TRACE(std::string(input) + (xing ? " --xing" : ""));
            fs::remove_all(dir / "out");
            fs::create_directory(dir / "out");
            std::vector<std::string> split = {"--split-parts", "4",         "--no-tags",
                                              "--out-dir",     dir / "out", Fixture(input)};
            if (xing)
                split.insert(split.begin(), "--xing");
            ASSERT_EQ(RunTool(dir, split).status, 0);
            std::vector<std::string> join = {"--join", dir / "joined.mp3"};
            for (const std::string& piece : Pieces(dir / "out"))
                join.push_back(piece);
            const ToolOutcome run = RunTool(dir, join);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(AudioFrames(dir / "joined.mp3") == AudioFrames(Fixture(input)));
            if (xing && declaresGap) {
                // Its pieces carry the source's delay and padding at its ends.
                EXPECT_EQ(DecodeGapless(dir / "joined.mp3").samples,
                          DecodeGapless(Fixture(input)).samples);
            }
        }
    }
}

// Two files encoded on their own, 20 s and 15 s of VBR: the joined file declares their 35 s
// and the seam, and every reader agrees with what libmpg123 plays.
TEST_F(JoinTool, ReadersAgreeOnTheLengthOfTwoJoinedVbrFiles) {
    const std::string first = Encode(dir, "first.mp3", 20, 44100);
    const std::string second = Encode(dir, "second.mp3", 15, 44100);
    const std::string joined = dir / "joined.mp3";
    const ToolOutcome run = RunTool(dir, {"--join", joined, first, second});
    ASSERT_EQ(run.status, 0) << run.err;

    const GaplessAudio audio = DecodeGapless(joined);
    ASSERT_TRUE(audio.clean);
    EXPECT_EQ(audio.announced, audio.Length());
    const long apart = DecodeGapless(first).Length() + DecodeGapless(second).Length();
    EXPECT_EQ(audio.Length(), apart + Gap(first).Padding() + Gap(second).Delay());
    EXPECT_NE(run.out.find(std::to_string(audio.Length()) + " samples"), std::string::npos)
        << run.out;

    if (Installed("/usr/bin/python3 -c 'import mutagen'")) {
        EXPECT_EQ(SamplesFrom(dir,
                              "/usr/bin/python3 -c 'import sys, mutagen.mp3; "
                              "print(mutagen.mp3.MP3(sys.argv[1]).info.length)' " +
                                  ShellQuoted(joined),
                              44100),
                  audio.Length());
    }
    if (FfmpegInstalled()) {
        // ffprobe gives the length of every frame the information frame counts, as it does
        // for lame's own files; ffmpeg then plays without the delay and padding.
        long frames = 0;
        AudioFrames(joined, &frames);
        EXPECT_EQ(SamplesFrom(dir,
                              "ffprobe -v error -show_entries format=duration -of csv=p=0 " +
                                  ShellQuoted(joined),
                              44100),
                  frames * 1152);
        EXPECT_EQ(static_cast<long>(DecodeWithFfmpeg(joined).samples.size() / 2), audio.Length());
    }
    if (Installed("command -v mp3val")) {
        const ToolOutcome check = RunShellCommand(dir, "mp3val " + ShellQuoted(joined));
        EXPECT_EQ(StreamComplaints(check.out), "") << check.out;
    }
}

TEST_F(JoinTool, RefusesAnotherSampleRateAndWritesNothing) {
    const std::string first = Encode(dir, "first.mp3", 1, 44100);
    const std::string other = Encode(dir, "other.mp3", 1, 32000);
    const ToolOutcome run = RunTool(dir, {"--join", dir / "joined.mp3", first, first, other});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(other + " is at 32000 Hz where " + first + " is at 44100 Hz"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir / "joined.mp3"));
}

} // namespace
