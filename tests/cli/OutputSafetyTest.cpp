// Runs the built snipora-cut against what someone else may have put where it writes: links at
// the pieces' names, another spelling of the same folder, another run at the same time, and
// more pieces and inputs than the process may open files.
#include "support/RealFiles.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// maxFiles: the limit of open descriptors (ulimit -n) the tool runs under; 0 the usual one.
ToolOutcome RunTool(const TempFolder& dir, const std::vector<std::string>& args, int maxFiles = 0) {
    std::string command = ToolCommand(SNIPORA_CUT, args);
    if (maxFiles > 0)
        command = "ulimit -n " + std::to_string(maxFiles) + "; exec " + command;
    return RunShellCommand(dir, "sh -c " + ShellQuoted(command));
}

// Every name in the folder, hidden ones too.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class OutputSafety : public testing::Test {
protected:
    OutputSafety() {
        fs::create_directory(dir / "out");
        fs::copy_file(EightSeconds, input);
    }

    TempFolder dir;
    const std::string input = dir / "in.mp3";
};

// A link at a piece's name is replaced itself with --replace and makes the name taken without
// it; whatever it points to, outside the folder or not there at all, is never written.
TEST_F(OutputSafety, ALinkAtAPieceNameIsReplacedAsAName) {
    const struct {
        const char* name;
        bool victimExists;
        bool replace;
    } cases[] = {
        {"a link to a file outside, --replace", true, true},
        {"a dangling link, --replace", false, true},
        {"a link to a file outside", true, false},
        {"a dangling link", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "out");
        fs::remove_all(dir / "outside");
        fs::create_directory(dir / "out");
        fs::create_directory(dir / "outside");
        const std::string victim = dir / "outside/victim.txt";
        if (c.victimExists)
            WriteFile(victim, "victim");
        fs::create_symlink("../outside/victim.txt", dir / "out/in 1.mp3");
        std::vector<std::string> args{"--split-parts", "3",         "--no-tags",
                                      "--out-dir",     dir / "out", input};
        if (c.replace)
            args.insert(args.begin(), "--replace");
        const ToolOutcome run = RunTool(dir, args);
        EXPECT_EQ(Names(dir / "outside"), c.victimExists ? std::vector<std::string>{"victim.txt"}
                                                         : std::vector<std::string>{});
        if (c.victimExists) {
            EXPECT_EQ(ReadText(victim), "victim");
        }
        if (!c.replace) {
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.err.find("already exists"), std::string::npos) << run.err;
            EXPECT_TRUE(fs::is_symlink(dir / "out/in 1.mp3"));
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Names(dir / "out"),
                  (std::vector<std::string>{"in 1.mp3", "in 2.mp3", "in 3.mp3"}));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "out/in 1.mp3")));
    }
}

// Without an out-dir the pieces go beside each input; two spellings of one folder must not let
// the second input's pieces take the first's names, with --replace or without.
TEST_F(OutputSafety, TwoSpellingsOfOneFolderAreOneFolder) {
    fs::create_directory(dir / "a");
    fs::copy_file(EightSeconds, dir / "a/x.mp3");
    fs::copy_file(EightSeconds, dir / "a/y.mp3");
    fs::create_directory_symlink("a", dir / "b");
    const struct {
        const char* name;
        std::string second;
    } spellings[] = {
        {"with ./", "a/./y.mp3"},
        {"through a link to the folder", "b/y.mp3"},
        {"as an absolute path", dir / "a/y.mp3"},
    };
    // Pieces in the inputs' folder, or in a folder inside it that the run would make.
    for (const std::string name : {"{n}", "made/{n}"}) {
        for (const auto& spelling : spellings) {
            for (const bool replace : {false, true}) {
                SCOPED_TRACE(name + ", " + spelling.name + (replace ? ", --replace" : ""));
                std::string command =
                    "cd " + ShellQuoted(dir.Path()) + " && " +
                    ToolCommand(SNIPORA_CUT, {"--split-parts", "2", "--no-tags", "--name", name,
                                              "a/x.mp3", spelling.second});
                if (replace)
                    command += " --replace";
                const ToolOutcome run = RunShellCommand(dir, "sh -c " + ShellQuoted(command));
                EXPECT_EQ(run.status, 2);
                EXPECT_NE(run.err.find("would be written for both"), std::string::npos) << run.err;
                EXPECT_EQ(Names(dir / "a"), (std::vector<std::string>{"x.mp3", "y.mp3"}));
            }
        }
    }
}

// Two runs write pieces of the same names into one folder at once. Without --replace neither
// may replace the other's: one run's pieces are there, all of them, and the other run fails and
// leaves nothing, wherever their steps fall.
TEST_F(OutputSafety, TwoRunsAtOnceNeverReplaceEachOthersPieces) {
    // The same names, told apart by their bytes: the second run's pieces have information frames.
    const std::string modes[2] = {"--no-tags", "--xing"};
    const auto split = [&](int run, const std::string& folder) {
        return ToolCommand(SNIPORA_CUT, {"--split-every", "0.1", "--no-tags", modes[run], "--name",
                                         "{n}", "--out-dir", folder, input});
    };
    std::vector<std::string> alone[2];
    for (int i = 0; i < 2; ++i) {
        const std::string folder = dir / ("alone" + std::to_string(i));
        fs::create_directory(folder);
        ASSERT_EQ(RunShellCommand(dir, split(i, folder)).status, 0);
        for (const std::string& name : Names(folder))
            alone[i].push_back(ReadText(folder + "/" + name));
    }
    ASSERT_EQ(alone[0].size(), alone[1].size());
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(dir / "out");
        fs::create_directory(dir / "out");
        // Each run in the background, its exit status in a file of its own.
        std::string both;
        for (int i = 0; i < 2; ++i)
            both += "(" + split(i, dir / "out") + " >/dev/null 2>&1; echo $? >" +
                    ShellQuoted(dir / ("status" + std::to_string(i))) + ") & ";
        both += "wait";
        std::system(("sh -c " + ShellQuoted(both)).c_str());
        const int status[2] = {std::stoi(ReadText(dir / "status0")),
                               std::stoi(ReadText(dir / "status1"))};
        const std::vector<std::string> names = Names(dir / "out");
        ASSERT_EQ(names.size(), alone[0].size());
        std::vector<std::string> found;
        for (const std::string& name : names)
            found.push_back(ReadText(dir / "out/" + name));
        const int winner = found == alone[0] ? 0 : found == alone[1] ? 1 : -1;
        ASSERT_NE(winner, -1) << "the pieces of both runs mixed";
        EXPECT_EQ(status[winner], 0);
        EXPECT_NE(status[1 - winner], 0);
    }
}

// Far more pieces, and far more inputs, than the process may open files at once.
TEST_F(OutputSafety, PiecesAndInputsOutnumberTheOpenFiles) {
    std::vector<std::string> inputs;
    for (int i = 0; i < 40; ++i)
        inputs.push_back(
            WriteFile(dir / ("in" + std::to_string(i) + ".mp3"), ReadText(EightSeconds)));
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::size_t pieces;
    } cases[] = {
        {"80 pieces of one input", {"--split-every", "0.1", input}, 80},
        {"40 inputs",
         [&] {
             std::vector<std::string> args{"--split-parts", "2"};
             args.insert(args.end(), inputs.begin(), inputs.end());
             return args;
         }(),
         80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "out");
        fs::create_directory(dir / "out");
        std::vector<std::string> args{"--no-tags", "--out-dir", dir / "out"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolOutcome run = RunTool(dir, args, 24);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Names(dir / "out").size(), c.pieces);
    }
}

// A link someone else planted at OUTPUT in a sticky folder open to everyone is not followed:
// the file it points to stays as it was.
TEST_F(OutputSafety, AClipIsNotWrittenThroughAnotherOwnersLinkInASharedFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of another owner needs root to make";
    fs::create_directory(dir / "shared");
    ASSERT_EQ(::chmod((dir / "shared").c_str(), 01777), 0);
    const std::string victim = WriteFile(dir / "victim.txt", "victim");
    fs::create_symlink(victim, dir / "shared/clip.mp3");
    ASSERT_EQ(::lchown((dir / "shared/clip.mp3").c_str(), 4242, 4242), 0);
    const ToolOutcome run = RunTool(dir, {"--end", "2000", input, dir / "shared/clip.mp3"});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("Permission denied"), std::string::npos) << run.err;
    EXPECT_EQ(ReadText(victim), "victim");
    EXPECT_TRUE(fs::is_symlink(dir / "shared/clip.mp3"));
}

} // namespace
