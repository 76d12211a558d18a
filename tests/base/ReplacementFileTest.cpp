/*
 * Tests ReplacementFile, which writes a whole new file aside and gives it the target's name on
 * Commit. Create judges what the name holds, Output takes the bytes, Commit judges the name again,
 * syncs and links or renames, and destroying the object leaves no temporary file behind. The
 * Replacement fixture gives each test a fresh folder and a SystemCallsRestored, so functions
 * installed into Sys() to log calls, fail them or raise signals are undone after the test. Most
 * tests run many cases in one folder, so each case removes the target at its end.
 */
#include "base/ReplacementFile.h"
#include "support/SystemCallsRestored.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using snipora::FileFailure;
using snipora::ReplacementFile;
using snipora::Sys;
using Kind = FileFailure::Kind;

namespace {

// The bytes every replacement writes, compared with the target after a commit.
const std::string NewBytes = "the whole new clip";

// A file system without unnamed files, as some network and FUSE file systems are.
int OpenWithoutUnnamedFiles(int folder, const char* name, int flags, mode_t mode) {
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::openat(folder, name, flags, mode);
}

class Replacement : public testing::Test {
protected:
    std::string Target() const { return dir / "clip.mp3"; }

    // A replacement of the target with the new bytes written, not yet committed.
    std::unique_ptr<ReplacementFile> Written() {
        // EXPECT rather than ASSERT because the helper returns a value; callers ASSERT on the
        // result.
        FileFailure why;
        auto file = ReplacementFile::Create(Target(), why);
        EXPECT_TRUE(file) << why.Text();
        if (file)
            file->Output().Write(NewBytes.data(), NewBytes.size());
        return file;
    }

    // The folder listing shows a leftover temporary name as well as the target.
    std::vector<std::string> Entries() const { return dir.Names(); }

    TempFolder dir;
    // Declared after dir, so it is destroyed first and the hooks are undone before the folder is
    // removed.
    SystemCallsRestored restored;
};

// lstat, so a FIFO, folder or link at the name is reported as itself; 0 when nothing is there.
mode_t ModeOf(const std::string& name) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0 ? st.st_mode : 0;
}

// What stands under the name at the end is held to the same rules as at the start.
TEST_F(Replacement, TargetIsJudgedAgainWhenTheClipIsComplete) {
    // The expected modes show whose permissions the new file ends with: those the name holds at
    // commit (0640, 0604), or the 0600 of the start when the name is gone by then.
    const struct Case {
        const char* name;
        bool existsAtStart;
        std::function<void(const std::string&)> meanwhile;
        Kind refusal; // None: replaced
        mode_t mode;  // type and permissions of what the name holds at the end
    } cases[] = {
        {"made write-protected", true, [](auto& t) { ::chmod(t.c_str(), 0444); },
         Kind::WriteProtected, S_IFREG | 0444},
        {"swapped for a FIFO", true,
         [](auto& t) {
             fs::remove(t);
             ::mkfifo(t.c_str(), 0600);
         },
         Kind::NotRegularFile, S_IFIFO | 0600},
        {"swapped for a folder", true,
         [](auto& t) {
             fs::remove(t);
             ::mkdir(t.c_str(), 0700);
         },
         Kind::IsFolder, S_IFDIR | 0700},
        {"given other permissions", true, [](auto& t) { ::chmod(t.c_str(), 0640); }, Kind::None,
         S_IFREG | 0640},
        {"removed", true, [](auto& t) { fs::remove(t); }, Kind::None, S_IFREG | 0600},
        {"made by someone else", false,
         [](auto& t) {
             WriteFile(t, "theirs");
             ::chmod(t.c_str(), 0604);
         },
         Kind::None, S_IFREG | 0604},
    };
    // Each case runs first with unnamed files and then with the hook that refuses them; the hook
    // stays installed for the rest of the loop.
    for (const bool unnamed : {true, false}) {
        if (!unnamed)
            Sys().openat = OpenWithoutUnnamedFiles;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (unnamed ? "" : ", without unnamed files"));
            if (c.existsAtStart) {
                WriteFile(Target(), "old");
                ::chmod(Target().c_str(), 0600);
            }
            auto file = Written();
            ASSERT_TRUE(file);
            c.meanwhile(Target());
            FileFailure why;
            const bool committed = file->Commit(why);
            // The replacement is destroyed before the listing, so a temporary it still held would
            // show up there.
            file.reset();
            EXPECT_EQ(committed, c.refusal == Kind::None) << why.Text();
            EXPECT_EQ(why.kind, c.refusal);
            EXPECT_EQ(ModeOf(Target()), c.mode);
            if (committed) {
                EXPECT_EQ(ReadText(Target()), NewBytes);
            } else if (c.refusal == Kind::WriteProtected) {
                EXPECT_EQ(ReadText(Target()), "old");
            }
            EXPECT_EQ(Entries(), std::vector<std::string>{"clip.mp3"});
            // remove_all, since a case may leave a folder at the name.
            fs::remove_all(Target());
        }
    }
}

// Records only fsync, link and rename, in call order; cleared after Written so calls made while
// creating are left out.
std::vector<std::string> callLog;

int LoggedFsync(int fd) {
    callLog.push_back("fsync");
    return ::fsync(fd);
}
// A link is logged only when it succeeds, labelled by whether it made the target's name or some
// temporary name.
int LoggedLinkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    const int result = ::linkat(fromFolder, from, toFolder, to, flags);
    if (result == 0)
        callLog.push_back(std::string("link ") +
                          (std::string(to) == "clip.mp3" ? "target" : "temp"));
    return result;
}
int LoggedRenameat(int fromFolder, const char* from, int toFolder, const char* to) {
    callLog.push_back("rename");
    return ::renameat(fromFolder, from, toFolder, to);
}

// A replaced file is on the disk before it takes the name, so a crash leaves the old file or
// the whole new one; a new name costs no sync and, where the system has unnamed files, never
// shows the file under another name.
TEST_F(Replacement, SyncsBeforeReplacingAndLinksNewNamesDirectly) {
    // With unnamed files a new name is one link straight to the target, while an existing one is
    // synced, linked to a temporary name and renamed over; without them a named temporary is
    // renamed, and only an existing target costs a sync.
    const struct {
        const char* name;
        bool exists;
        bool unnamed;
        std::vector<std::string> calls;
    } cases[] = {
        {"new name", false, true, {"link target"}},
        {"existing file", true, true, {"fsync", "link temp", "rename"}},
        {"new name without unnamed files", false, false, {"rename"}},
        {"existing file without unnamed files", true, false, {"fsync", "rename"}},
    };
    // Kept so each case can switch back to the real openat.
    const auto realOpenat = Sys().openat;
    Sys().fsync = LoggedFsync;
    Sys().linkat = LoggedLinkat;
    Sys().renameat = LoggedRenameat;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sys().openat = c.unnamed ? realOpenat : OpenWithoutUnnamedFiles;
        if (c.exists)
            WriteFile(Target(), "old");
        auto file = Written();
        ASSERT_TRUE(file);
        callLog.clear();
        FileFailure why;
        EXPECT_TRUE(file->Commit(why)) << why.Text();
        EXPECT_EQ(callLog, c.calls);
        EXPECT_EQ(ReadText(Target()), NewBytes);
        file.reset();
        EXPECT_EQ(Entries(), std::vector<std::string>{"clip.mp3"});
        fs::remove(Target());
    }
}

// The failing hooks set errno as a real failure would: EIO, ENOSPC and EPERM.
int FailingFsync(int) {
    errno = EIO;
    return -1;
}
int FailingLinkat(int, const char*, int, const char*, int) {
    errno = ENOSPC;
    return -1;
}
int FailingRenameat(int, const char*, int, const char*) {
    errno = EPERM;
    return -1;
}

// The last steps can fail too: the old file stays, the failure is told, nothing is left over.
TEST_F(Replacement, FailureAtTheLastStepLeavesTheOldFile) {
    const struct {
        const char* name;
        bool exists;
        void (*inject)();
        bool raises;  // a WriteError rather than false
        Kind failure; // when not raised
    } cases[] = {
        {"sync fails", true, [] { Sys().fsync = FailingFsync; }, true, Kind::None},
        {"link to a new name fails", false, [] { Sys().linkat = FailingLinkat; }, false,
         Kind::WriteError},
        {"link to a temporary name fails", true, [] { Sys().linkat = FailingLinkat; }, true,
         Kind::None},
        {"rename fails", true, [] { Sys().renameat = FailingRenameat; }, false,
         Kind::CannotReplace},
    };
    // A full copy of the hooks, put back after each case since inject changes one of them.
    const snipora::SystemCalls real = Sys();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.exists)
            WriteFile(Target(), "old");
        auto file = Written();
        ASSERT_TRUE(file);
        c.inject();
        FileFailure why;
        if (c.raises) {
            EXPECT_THROW(file->Commit(why), snipora::WriteError);
        } else {
            EXPECT_FALSE(file->Commit(why));
            EXPECT_EQ(why.kind, c.failure);
        }
        file.reset();
        // Restored only after the replacement is destroyed, so its cleanup runs with the failing
        // hook still installed.
        Sys() = real;
        EXPECT_EQ(Entries(),
                  c.exists ? std::vector<std::string>{"clip.mp3"} : std::vector<std::string>{});
        if (c.exists) {
            EXPECT_EQ(ReadText(Target()), "old");
        }
        fs::remove(Target());
    }
}

// Set only in the forked child, so the parent's hooks never raise anything.
int ending = 0; // the signal the hooks below raise

// The signal is raised before the real call, so it arrives while Commit is taking the name; the
// expected NewBytes show the link or rename still completes before the process ends.
int LinkThenEnd(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    ::raise(ending);
    return ::linkat(fromFolder, from, toFolder, to, flags);
}
int RenameThenEnd(int fromFolder, const char* from, int toFolder, const char* to) {
    ::raise(ending);
    return ::renameat(fromFolder, from, toFolder, to);
}

// TERM, INT and HUP end the process as they would, but remove the temporary file first; one
// that arrives while the clip takes its name waits until it has.
TEST_F(Replacement, EndingSignalsLeaveNoTemporaryFile) {
    enum When { WhileWriting, WhileLinking, WhileRenaming };
    const struct {
        const char* name;
        bool exists;
        bool unnamed;
        When when;
        const char* leaves; // what the target holds afterwards
    } cases[] = {
        {"while writing", true, true, WhileWriting, "old"},
        {"while writing without unnamed files", true, false, WhileWriting, "old"},
        {"while writing a new name without unnamed files", false, false, WhileWriting, nullptr},
        {"while linking a new name", false, true, WhileLinking, NewBytes.c_str()},
        {"while linking a temporary name", true, true, WhileLinking, NewBytes.c_str()},
        {"while renaming", true, true, WhileRenaming, NewBytes.c_str()},
        {"while renaming without unnamed files", true, false, WhileRenaming, NewBytes.c_str()},
    };
    // Every signal and case runs in a forked child, so the signal ends only the child and hooks
    // set there never reach the test process; exit codes 10 and 11 mean Create failed or the
    // signal did not end the child, both failures since the parent expects death by the signal.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", signal " + std::to_string(signal));
            if (c.exists)
                WriteFile(Target(), "old");
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ending = signal;
                if (!c.unnamed)
                    Sys().openat = OpenWithoutUnnamedFiles;
                if (c.when == WhileLinking)
                    Sys().linkat = LinkThenEnd;
                if (c.when == WhileRenaming)
                    Sys().renameat = RenameThenEnd;
                FileFailure why;
                auto file = ReplacementFile::Create(Target(), why);
                if (!file)
                    ::_exit(10);
                file->Output().Write(NewBytes.data(), NewBytes.size());
                file->Output().Flush();
                if (c.when == WhileWriting)
                    ::raise(signal);
                file->Commit(why);
                ::_exit(11);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            // A null leaves is the new name without unnamed files: ended while writing, the named
            // temporary is removed and the folder is empty.
            if (c.leaves) {
                EXPECT_EQ(Entries(), std::vector<std::string>{"clip.mp3"});
                EXPECT_EQ(ReadText(Target()), c.leaves);
            } else {
                EXPECT_EQ(Entries(), std::vector<std::string>{});
            }
            fs::remove(Target());
        }
    }
}

// Names under /proc/self/fd read as "pipe:[123]" or "clip.mp3 (deleted)"; what they lead to
// decides.
TEST_F(Replacement, NamesThroughOpenDescriptorsAreJudgedByWhatTheyLeadTo) {
    // Three descriptors: a pipe's write end, a file deleted after opening, and a file still in the
    // folder, each reached through its /proc/self/fd name.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int deleted = ::open(WriteFile(dir / "victim.mp3", "old").c_str(), O_RDONLY);
    fs::remove(dir / "victim.mp3");
    const int kept = ::open(WriteFile(Target(), "old").c_str(), O_RDONLY);
    const auto fdName = [](int fd) { return "/proc/self/fd/" + std::to_string(fd); };
    const struct {
        const char* name;
        std::string path;
        Kind refusal;
        const char* about;
    } cases[] = {
        {"a deleted file", fdName(deleted), Kind::DeletedFile, ""},
        {"a pipe", fdName(pipeEnds[1]), Kind::NotRegularFile, "a FIFO"},
        {"a file in a folder", fdName(kept), Kind::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileFailure why;
        auto file = ReplacementFile::Create(c.path, why);
        EXPECT_EQ(why.kind, c.refusal);
        // about names what was found instead of a regular file, "a FIFO" for the pipe, and stays
        // empty otherwise.
        EXPECT_EQ(why.about, c.about);
        if (file) {
            file->Output().Write(NewBytes.data(), NewBytes.size());
            EXPECT_TRUE(file->Commit(why)) << why.Text();
        }
    }
    // Only clip.mp3, now with the new bytes; the deleted victim.mp3 is not brought back.
    EXPECT_EQ(Entries(), std::vector<std::string>{"clip.mp3"});
    EXPECT_EQ(ReadText(Target()), NewBytes);
    for (const int fd : {pipeEnds[0], pipeEnds[1], deleted, kept})
        ::close(fd);
}

// In a sticky folder open to everyone (/tmp) anyone may plant a link at the name a user gives,
// to have the clip written wherever the user's rights reach. Such a link is followed only when
// it is the user's own or the folder owner's, as the kernel's protected_symlinks would have it.
TEST_F(Replacement, ALinkPlantedInAStickyFolderIsNotFollowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "links of another owner need root to make";
    // 4242 is some uid other than root's, used as the other user owning the folder or the link.
    const uid_t me = ::geteuid(), other = 4242;
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool victimExists;
        bool followed;
    } cases[] = {
        {"another's link in a sticky folder", 01777, me, other, true, false},
        {"another's dangling link in a sticky folder", 01777, me, other, false, false},
        {"my own link in a sticky folder", 01777, me, me, true, true},
        {"the folder owner's link", 01777, other, other, true, true},
        {"another's link in a folder that is not sticky", 0777, me, other, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh folders each case: shared takes the case's mode and owner, and the link's target
        // lives outside it.
        TempFolder shared, outside;
        ASSERT_EQ(::chmod(shared.Path().c_str(), c.folderMode), 0);
        ASSERT_EQ(::chown(shared.Path().c_str(), c.folderOwner, 0), 0);
        const std::string victim = outside / "victim.txt";
        if (c.victimExists)
            WriteFile(victim, "victim");
        const std::string name = shared / "clip.mp3";
        ASSERT_EQ(::symlink(victim.c_str(), name.c_str()), 0);
        ASSERT_EQ(::lchown(name.c_str(), c.linkOwner, 0), 0);

        FileFailure why;
        auto file = ReplacementFile::Create(name, why);
        if (file) {
            file->Output().Write(NewBytes.data(), NewBytes.size());
            EXPECT_TRUE(file->Commit(why)) << why.Text();
        }
        EXPECT_EQ(file != nullptr, c.followed) << why.Text();
        if (c.followed) {
            EXPECT_EQ(ReadText(victim), NewBytes);
            continue;
        }
        // A refused link gives CannotReplace with EACCES, leaves the target as it was or still
        // absent, and stays a link.
        EXPECT_EQ(why.kind, Kind::CannotReplace);
        EXPECT_EQ(why.error, EACCES);
        EXPECT_EQ(fs::exists(victim), c.victimExists);
        if (c.victimExists) {
            EXPECT_EQ(ReadText(victim), "victim");
        }
        EXPECT_TRUE(fs::is_symlink(name));
    }
}

} // namespace
