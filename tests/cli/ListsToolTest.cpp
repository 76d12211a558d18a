// Writes a split's plan and the pauses of --silences out as a cue sheet and JSON chapters with
// the built snipora-cut, splits again by the cue sheet, and compares the pieces byte for byte.
#include "support/PausedSound.h"
#include "support/RealFiles.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the built tool in dir with the arguments shell-quoted, giving its status and output.
ToolOutcome RunTool(const TempFolder& dir, const std::vector<std::string>& args) {
    return RunShellCommand(dir, ToolCommand(SNIPORA_CUT, args));
}

class ListsTool : public testing::Test {
protected:
    // The pieces' names and bytes after a split of input by args into a fresh folder.
    std::vector<std::pair<std::string, std::string>>
    Split(const std::string& input, std::vector<std::string> args, const std::string& folder) {
        // A fresh folder each time, so pieces left by an earlier split cannot be counted as this
        // one's.
        fs::remove_all(dir / folder);
        fs::create_directory(dir / folder);
        // The output folder and input go last, after the caller's own arguments.
        args.insert(args.end(), {"--out-dir", dir / folder, input});
        const ToolOutcome run = RunTool(dir, args);
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::pair<std::string, std::string>> pieces;
        for (const auto& entry : fs::directory_iterator(dir / folder))
            pieces.emplace_back(entry.path().filename().string(), ReadText(entry.path()));
        // Sorted by name because directory order is unspecified, so two splits compare as equal
        // lists.
        std::ranges::sort(pieces);
        return pieces;
    }

    TempFolder dir;
};

// A named way to split, given as the tool's arguments.
struct Plan {
    const char* name;
    std::vector<std::string> way;
};

TEST_F(ListsTool, ASplitPlanWrittenAsACueSheetSplitsTheSameAgain) {
    // The sheet's times are minutes:seconds:CD frames, at 75 frames a second, so 00:01:07 is 1 s
    // and 7/75 s.
    const std::string sheet =
        WriteFile(dir / "sheet.cue", std::string("PERFORMER \"Ensemble\"\nTITLE \"Album\"\n"
                                                 "FILE \"song.mp3\" MP3\n"
                                                 "  TRACK 01 AUDIO\n    TITLE \"One\"\n"
                                                 "    INDEX 01 00:00:00\n"
                                                 "  TRACK 02 AUDIO\n    TITLE \"Two\"\n"
                                                 "    INDEX 01 00:01:07\n"));
    // Each plan is first written as plan.cue by a dry run, then that sheet must split the input
    // into the same pieces.
    const Plan plans[] = {
        {"every 0.7 s", {"--split-every", "0.7"}},
        {"at odd times", {"--split-at", "0:00.333,0:01.001,0:02.5"}},
        {"parts", {"--split-parts", "7"}},
        {"a cue sheet", {"--cue", sheet}},
    };
    for (const char* file : {"lame-vbr-stereo-44k.mp3", "lame-cbr-mono-22k.mp3"}) {
        // Copied as song.mp3 so the sheet's FILE line names the input and the pieces from both
        // splits get the same names.
        const std::string input = dir / "song.mp3";
        fs::copy_file(Fixture(file), input, fs::copy_options::overwrite_existing);
        for (const Plan& plan : plans) {
            for (const bool exact : {false, true}) {
                SCOPED_TRACE(std::string(file) + ", " + plan.name + (exact ? ", --exact" : ""));
                std::vector<std::string> way = plan.way;
                if (exact)
                    way.push_back("--exact");
                std::vector<std::string> dryRun = way;
                dryRun.insert(dryRun.end(), {"--dry-run", "--cue-out", dir / "plan.cue",
                                             "--chapters-json", dir / "plan.json", input});
                const ToolOutcome listed = RunTool(dir, dryRun);
                ASSERT_EQ(listed.status, 0) << listed.err;
                // Only the dry run is checked for --exact, and no second split is compared.
                if (exact)
                    continue; // the sheet's CD frames cannot hold every sample boundary
                std::vector<std::string> again = {"--cue", dir / "plan.cue"};
                // Compares names and bytes of every piece; on failure the sheet written is shown.
                EXPECT_EQ(Split(input, way, "first"), Split(input, again, "again"))
                    << ReadText(dir / "plan.cue");
            }
        }
    }
}

TEST_F(ListsTool, PausesWrittenAsACueSheetSplitAsAtThePauses) {
    // Two silent passages between sounds, so --silences should find two pauses and three chapters.
    const std::string input = EncodePassages(dir, "talk",
                                             {{Passage::Tone, 1.5},
                                              {Passage::Silence, 1.2},
                                              {Passage::Noise, 1.0, -12},
                                              {Passage::Silence, 1.5},
                                              {Passage::Tone, 1.0}},
                                             44100, 2, "-V 4");
    const ToolOutcome found = RunTool(dir, {"--silences", "--cue-out", dir / "pauses.cue",
                                            "--chapters-json", dir / "p.json", input});
    ASSERT_EQ(found.status, 0) << found.err;
    // Splitting at the pauses and splitting by the sheet written from them must give the same
    // pieces.
    EXPECT_EQ(Split(input, {"--split-silence"}, "first"),
              Split(input, {"--cue", dir / "pauses.cue"}, "again"))
        << ReadText(dir / "pauses.cue");

    // Every field name the Podcasting 2.0 chapters format gives, and times that rise.
    const ToolOutcome check = RunShellCommand(
        dir, "/usr/bin/python3 -c 'import json, sys\n"
             "d = json.load(open(sys.argv[1]))\n"
             "assert d[\"version\"] == \"1.2.0\"\n"
             "c = d[\"chapters\"]\n"
             "assert len(c) == 3 and c[0][\"startTime\"] == 0\n"
             "assert all(a[\"startTime\"] < b[\"startTime\"] for a, b in zip(c, c[1:]))\n"
             "assert all(isinstance(x[\"title\"], str) and x[\"title\"] for x in c)\n"
             "print(\"ok\")' " +
                 ShellQuoted(dir / "p.json"));
    // The script prints ok only if every assertion held; otherwise its error is shown.
    EXPECT_EQ(check.out, "ok\n") << check.err;
}

TEST_F(ListsTool, ListsGoWithAPlanOrPausesOnly) {
    const std::string input = dir / "song.mp3";
    fs::copy_file(Fixture("lame-vbr-stereo-44k.mp3"), input);
    // A clip with an output file, a split with no dry run, and a dry run given two inputs.
    const std::vector<std::vector<std::string>> refused = {
        {"--cue-out", dir / "x.cue", input, dir / "clip.mp3"},
        {"--split-every", "1", "--cue-out", dir / "x.cue", input},
        {"--split-every", "1", "--dry-run", "--cue-out", dir / "x.cue", input, input},
    };
    for (const auto& args : refused) {
        const ToolOutcome run = RunTool(dir, args);
        // Each set must fail with status 2 and leave no x.cue; args[0] tells the failing case.
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_FALSE(fs::exists(dir / "x.cue"));
    }
}

} // namespace
