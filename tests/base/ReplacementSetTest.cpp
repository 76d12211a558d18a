#include "base/ReplacementSet.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using snipora::FileFailure;
using snipora::ReplacementFile;
using snipora::ReplacementSet;

namespace {

// Every name in the folder with its bytes, links shown as "-> target", so a test sees a
// leftover temporary or kept file as well as a changed one.
std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        contents[name] = entry.is_symlink()
                             ? "-> " + std::filesystem::read_symlink(entry.path()).string()
                         : entry.is_directory() ? "(folder)"
                                                : ReadText(entry.path().string());
    }
    return contents;
}

void Add(ReplacementSet& set, const std::string& path, const std::string& bytes) {
    FileFailure why;
    ReplacementFile* file = set.Add(path, why);
    ASSERT_NE(file, nullptr) << why.Text();
    file->Output().Write(bytes.data(), bytes.size());
}

TEST(ReplacementSet, MakesEveryFileAppearOnCommit) {
    TempFolder folder;
    WriteFile(folder / "2.mp3", "old two");
    ASSERT_EQ(::chmod((folder / "2.mp3").c_str(), 0640), 0);
    ReplacementSet set;
    Add(set, folder / "1.mp3", "one");
    Add(set, folder / "2.mp3", "two");
    Add(set, folder / "3.mp3", "three");
    EXPECT_EQ(Contents(folder.Path()), (std::map<std::string, std::string>{{"2.mp3", "old two"}}));
    FileFailure why;
    std::string failed;
    ASSERT_TRUE(set.Commit(why, failed)) << failed << ": " << why.Text();
    EXPECT_EQ(Contents(folder.Path()),
              (std::map<std::string, std::string>{
                  {"1.mp3", "one"}, {"2.mp3", "two"}, {"3.mp3", "three"}}));
    struct stat st {};
    ASSERT_EQ(::stat((folder / "2.mp3").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(ReplacementSet, DiscardsEveryFileWhenDestroyedUncommitted) {
    TempFolder folder;
    WriteFile(folder / "1.mp3", "old");
    {
        ReplacementSet set;
        Add(set, folder / "1.mp3", "new");
        Add(set, folder / "2.mp3", "new");
    }
    EXPECT_EQ(Contents(folder.Path()), (std::map<std::string, std::string>{{"1.mp3", "old"}}));
}

// The last name turns into a folder while the pieces are written, so its file cannot take it
// after the others already have: they are undone, and what was there comes back unchanged.
TEST(ReplacementSet, UndoesTheNamesAlreadyChangedWhenOneCannotChange) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> before; // "-> x" makes a link to x
    };
    const Case cases[] = {
        {"new names", {}},
        {"existing files", {{"1.mp3", "old one"}, {"2.mp3", "old two"}}},
        {"a link to an existing file", {{"1.mp3", "-> kept.bin"}, {"kept.bin", "old one"}}},
        {"a link to nothing yet", {{"1.mp3", "-> later.bin"}}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        for (const auto& [name, bytes] : c.before) {
            if (bytes.starts_with("-> "))
                ASSERT_EQ(::symlink(bytes.substr(3).c_str(), (folder / name).c_str()), 0);
            else
                WriteFile(folder / name, bytes);
        }
        std::map<std::string, ino_t> inodes;
        for (const auto& [name, bytes] : c.before) {
            struct stat st {};
            if (::lstat((folder / name).c_str(), &st) == 0)
                inodes[name] = st.st_ino;
        }
        ReplacementSet set;
        Add(set, folder / "1.mp3", "new one");
        Add(set, folder / "2.mp3", "new two");
        Add(set, folder / "3.mp3", "new three");
        ASSERT_EQ(::mkdir((folder / "3.mp3").c_str(), 0755), 0);

        FileFailure why;
        std::string failed;
        EXPECT_FALSE(set.Commit(why, failed)) << c.name;
        EXPECT_EQ(why.kind, FileFailure::Kind::IsFolder) << c.name;
        EXPECT_EQ(failed, folder / "3.mp3") << c.name;
        std::map<std::string, std::string> expected = c.before;
        expected["3.mp3"] = "(folder)";
        EXPECT_EQ(Contents(folder.Path()), expected) << c.name;
        // The very files that were there, not copies of them.
        for (const auto& [name, inode] : inodes) {
            struct stat st {};
            ASSERT_EQ(::lstat((folder / name).c_str(), &st), 0) << c.name;
            EXPECT_EQ(st.st_ino, inode) << c.name << ": " << name;
        }
    }
}

TEST(ReplacementSet, LeavesNothingWhenKilledBeforeCommit) {
    TempFolder folder;
    WriteFile(folder / "2.mp3", "old two");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ReplacementSet set;
        FileFailure why;
        for (const char* name : {"1.mp3", "2.mp3", "3.mp3"}) {
            ReplacementFile* file = set.Add(folder / name, why);
            if (!file)
                ::_exit(2);
            const std::string bytes(1 << 20, 'x');
            file->Output().Write(bytes.data(), bytes.size());
            file->Output().Flush();
        }
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Contents(folder.Path()), (std::map<std::string, std::string>{{"2.mp3", "old two"}}));
}

} // namespace
