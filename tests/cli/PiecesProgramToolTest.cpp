// snipora-cut hands a split with ID3v2 tags to snipora-cut-pieces, which it finds beside itself
// or in ../lib/snipora/, and makes one without them itself. Copies of the built programs in a
// temporary folder show each layout, and what a script sees when the helper cannot be started.
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the program through the shell from dir, quoting its path so a space in the temporary
// folder's name cannot split it.
ToolOutcome RunProgram(const TempFolder& dir, const std::string& program, const std::string& args) {
    return RunShellCommand(dir, ShellQuoted(program) + " " + args);
}

// Counts the entries directly in a folder, without recursing, so an empty pieces folder gives 0.
std::size_t FilesIn(const std::string& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(PiecesProgram, FoundBesideOrInTheInstalledFolderElseNamedWithTheReason) {
    enum class Helper { Built, NotExecutable, Empty, Folder, Missing };
    struct Case {
        const char* name;
        const char* helperAt; // relative to the folder of the copied snipora-cut
        Helper helper;
        std::string reason; // empty: the split is done
        const char* split = "--split-parts 2";
    } cases[] = {
        {"beside it", "snipora-cut-pieces", Helper::Built, ""},
        {"installed layout", "../lib/snipora/snipora-cut-pieces", Helper::Built, ""},
        {"missing", "../lib/snipora/snipora-cut-pieces", Helper::Missing,
         "No such file or directory"},
        {"missing, for a split without tags too", "../lib/snipora/snipora-cut-pieces",
         Helper::Missing, "No such file or directory", "--split-parts 2 --no-tags"},
        {"not executable", "snipora-cut-pieces", Helper::NotExecutable, "Permission denied"},
        {"a folder", "../lib/snipora/snipora-cut-pieces", Helper::Folder, "Permission denied"},
        {"not a program", "snipora-cut-pieces", Helper::Empty, "Exec format error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder laid out like an installation, with usr/bin beside
        // usr/lib/snipora, so ../lib/snipora from the copied program resolves inside it.
        TempFolder dir;
        const std::string input = WriteFile(dir / "song.mp3", AsText(Frames(Mpeg1At44k, 100)));
        fs::create_directories(dir / "usr/bin");
        fs::create_directories(dir / "usr/lib/snipora");
        fs::create_directories(dir / "pieces");
        const std::string cut = dir / "usr/bin/snipora-cut";
        fs::copy_file(SNIPORA_CUT, cut);
        // The helper path is joined below usr/bin, so a path through ../lib/snipora keeps its ..
        // here.
        const fs::path helper = fs::path(dir / "usr/bin") / c.helperAt;
        switch (c.helper) {
        case Helper::Built:
            fs::copy_file(SNIPORA_CUT_PIECES, helper);
            break;
        case Helper::NotExecutable:
            fs::copy_file(SNIPORA_CUT_PIECES, helper);
            // Only owner read and write are left, so starting the helper fails with Permission
            // denied.
            fs::permissions(helper, fs::perms::owner_read | fs::perms::owner_write);
            break;
        case Helper::Empty:
            // An empty file with execute permission passes the permission check but has no format
            // that exec recognises, which gives Exec format error.
            WriteFile(helper, "");
            fs::permissions(helper, fs::perms::owner_all);
            break;
        case Helper::Folder:
            // A folder where the helper should be gives Permission denied.
            fs::create_directories(helper);
            break;
        case Helper::Missing:
            break;
        }

        const ToolOutcome run =
            RunProgram(dir, cut,
                       std::string(c.split) + " --out-dir " + ShellQuoted(dir / "pieces") + " " +
                           ShellQuoted(input));

        // An empty reason means the split must succeed: status 0, two pieces from --split-parts 2,
        // and the input's name on standard output.
        if (c.reason.empty()) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(FilesIn(dir / "pieces"), 2u);
            EXPECT_NE(run.out.find("song"), std::string::npos) << run.out;
            continue;
        }
        // Every failure to start the helper ends with status 3, nothing on standard output and no
        // piece written.
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.out, "");
        // A missing helper is reported with both places it was looked for. Otherwise the path
        // found is named in normalised form, so usr/bin/../lib/snipora/snipora-cut-pieces appears
        // as usr/lib/snipora/snipora-cut-pieces.
        const std::string named =
            c.helper == Helper::Missing
                ? "snipora-cut: cannot start " + (dir / "usr/bin/snipora-cut-pieces") + " or " +
                      (dir / "usr/lib/snipora/snipora-cut-pieces")
                : "snipora-cut: cannot start " + helper.lexically_normal().string();
        EXPECT_EQ(run.err, named + ": " + c.reason + "\n");
        EXPECT_EQ(FilesIn(dir / "pieces"), 0u);
    }
}

} // namespace
