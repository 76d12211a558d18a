#include "base/ReplacementSet.h"

#include "support/SystemCallsRestored.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <stdio.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using snipora::FileFailure;
using snipora::ReplacementFile;
using snipora::ReplacementSet;
using snipora::Sys;
using Taken = ReplacementSet::Taken;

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

// The names a person sees: without the hidden folder the files wait in.
std::map<std::string, std::string> Visible(const std::string& folder) {
    std::map<std::string, std::string> contents = Contents(folder);
    std::erase_if(contents, [](const auto& entry) { return entry.first.starts_with(".snipora-"); });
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
    EXPECT_EQ(Visible(folder.Path()), (std::map<std::string, std::string>{{"2.mp3", "old two"}}));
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

std::string appearing; // the name that a folder takes the moment a set's file is to take it

int RenameMeetingAFolder(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned flags) {
    if (to == appearing)
        ::mkdirat(toFolder, to, 0755);
    return ::renameat2(fromFolder, from, toFolder, to, flags);
}

// The last name turns into a folder the moment its file is to take it, after the others already
// have: they are undone, and what was there comes back unchanged.
TEST(ReplacementSet, UndoesTheNamesAlreadyChangedWhenOneCannotChange) {
    const SystemCallsRestored restored;
    Sys().renameat2 = RenameMeetingAFolder;
    appearing = "3.mp3";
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

// TERM removes every file written so far before the process ends. KILL cannot be caught: it
// leaves the hidden folder they wait in, but never a name changed.
TEST(ReplacementSet, ASignalBeforeCommitChangesNoName) {
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal);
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
            ::raise(signal);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        const std::map<std::string, std::string> before{{"2.mp3", "old two"}};
        EXPECT_EQ(Visible(folder.Path()), before);
        if (signal == SIGTERM) {
            EXPECT_EQ(Contents(folder.Path()), before);
        }
    }
}

// A name in the folder is replaced as a name: a link standing there gives way itself, and what
// it points to, outside or not there at all, stays as it was.
TEST(ReplacementSet, ReplacesALinkAtANameAndNeverItsTarget) {
    const struct {
        const char* name;
        bool victimExists;
    } cases[] = {{"a link to a file outside", true}, {"a dangling link", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder outside, out;
        const std::string victim = outside / "victim.txt";
        if (c.victimExists)
            WriteFile(victim, "victim");
        ASSERT_EQ(::symlink(victim.c_str(), (out / "1.mp3").c_str()), 0);
        ReplacementSet set;
        Add(set, out / "1.mp3", "new one");
        FileFailure why;
        std::string failed;
        ASSERT_TRUE(set.Commit(why, failed)) << failed << ": " << why.Text();
        EXPECT_EQ(Contents(out.Path()), (std::map<std::string, std::string>{{"1.mp3", "new one"}}));
        EXPECT_EQ(Contents(outside.Path()),
                  c.victimExists ? (std::map<std::string, std::string>{{"victim.txt", "victim"}})
                                 : (std::map<std::string, std::string>{}));
    }
}

int LinkWithoutLinks(int, const char*, int, const char*, int) {
    errno = EPERM;
    return -1;
}

bool renamesKeep = true; // whether the file system's renames can keep an existing name

// Another run's file takes the appearing name just before the set's file is to take it.
int RenameAfterAnotherRun(int fromFolder, const char* from, int toFolder, const char* to,
                          unsigned flags) {
    if (to == appearing)
        WriteFile("/proc/self/fd/" + std::to_string(toFolder) + "/" + to, "theirs");
    if (renamesKeep)
        return ::renameat2(fromFolder, from, toFolder, to, flags);
    errno = EINVAL;
    return -1;
}

// Another run writes a name while the set is written, or the very moment its file is to take
// the name. Where replacing was not asked for, that file stays and the set leaves nothing: on
// file systems whose renames can keep an existing name, on those that only have hard links,
// and on those with neither.
TEST(ReplacementSet, NeverReplacesANameThatAppearsWhenReplacingWasNotAsked) {
    enum When { WhileWriting, WhileRenaming, Never };
    const struct {
        const char* name;
        When when;
        bool renamesKeep;
        bool links;
    } cases[] = {
        {"while writing", WhileWriting, true, true},
        {"while renaming", WhileRenaming, true, true},
        {"while renaming, without keeping renames", WhileRenaming, false, true},
        {"while renaming, without links either", WhileRenaming, false, false},
        {"not at all, without keeping renames", Never, false, true},
        {"not at all, without links either", Never, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SystemCallsRestored restored;
        if (!c.links)
            Sys().linkat = LinkWithoutLinks;
        Sys().renameat2 = RenameAfterAnotherRun;
        renamesKeep = c.renamesKeep;
        appearing = c.when == WhileRenaming ? "3.mp3" : "";
        TempFolder folder;
        ReplacementSet set(Taken::Refused);
        Add(set, folder / "1.mp3", "new one");
        Add(set, folder / "2.mp3", "new two");
        Add(set, folder / "3.mp3", "new three");
        if (c.when == WhileWriting)
            WriteFile(folder / "3.mp3", "theirs");
        FileFailure why;
        std::string failed;
        const bool committed = set.Commit(why, failed);
        if (c.when == Never) {
            EXPECT_TRUE(committed) << failed << ": " << why.Text();
            EXPECT_EQ(Contents(folder.Path()),
                      (std::map<std::string, std::string>{
                          {"1.mp3", "new one"}, {"2.mp3", "new two"}, {"3.mp3", "new three"}}));
            continue;
        }
        EXPECT_FALSE(committed);
        EXPECT_EQ(why.kind, FileFailure::Kind::CannotReplace);
        EXPECT_EQ(why.error, EEXIST);
        EXPECT_EQ(failed, folder / "3.mp3");
        EXPECT_EQ(Contents(folder.Path()),
                  (std::map<std::string, std::string>{{"3.mp3", "theirs"}}));
    }
}

// Hundreds of files wait for the last one with far fewer descriptors allowed than that.
TEST(ReplacementSet, FinishedFilesKeepNoDescriptor) {
    TempFolder folder;
    const int count = 300;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit few{32, 32};
        if (::setrlimit(RLIMIT_NOFILE, &few) != 0)
            ::_exit(2);
        ReplacementSet set(Taken::Refused);
        FileFailure why;
        for (int i = 0; i < count; ++i) {
            ReplacementFile* file = set.Add(folder / std::to_string(i), why);
            if (!file)
                ::_exit(3);
            file->Output().Write("x", 1);
        }
        std::string failed;
        ::_exit(set.Commit(why, failed) ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Contents(folder.Path()).size(), static_cast<std::size_t>(count));
}

} // namespace
