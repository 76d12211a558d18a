#include "base/ReplacementSet.h"

#include "base/Descriptor.h"
#include "base/ReplacementFileRules.h"
#include "base/SystemCalls.h"
#include "base/TemporaryNames.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace snipora {
namespace {

using Kind = FileFailure::Kind;

std::string KeepName() {
    std::random_device random;
    const auto value = (static_cast<unsigned long long>(random()) << 32) | random();
    char name[40];
    std::snprintf(name, sizeof name, ".snipora-keep-%016llx", value);
    return name;
}

FileFailure RenameFailure(int error) {
    switch (error) {
    case EBUSY:
        return {Kind::MountPoint, error, {}};
    case EISDIR:
        return {Kind::IsFolder, 0, {}};
    default:
        return {Kind::CannotReplace, error, {}};
    }
}

// Gives a waiting file a name no file holds; fails with EEXIST instead of replacing one that
// appeared meanwhile.
bool MoveToNewName(int fromFolder, const char* from, int toFolder, const char* to) {
    if (Sys().renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // A file system without such renames: a hard link never replaces a name either.
    if (Sys().linkat(fromFolder, from, toFolder, to, 0) == 0) {
        ::unlinkat(fromFolder, from, 0);
        return true;
    }
    if (errno != EPERM && errno != EOPNOTSUPP)
        return false;
    // Neither (some FUSE and network file systems): the name is looked at just before.
    struct stat st {};
    if (::fstatat(toFolder, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return Sys().renameat(fromFolder, from, toFolder, to) == 0;
}

} // namespace

ReplacementSet::~ReplacementSet() {
    Discard();
}

void ReplacementSet::Discard() {
    open.reset();
    Undo();
    DropKeptFiles();
    RemoveWaitingFiles();
    members.clear();
}

std::size_t ReplacementSet::FolderOf(const std::string& folderName, FileFailure& failure) {
    const int fd = ::open(folderName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        failure = FolderFailure(errno, folderName);
        if (fd >= 0)
            ::close(fd);
        return folders.size();
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (folders[i].device == st.st_dev && folders[i].inode == st.st_ino) {
            ::close(fd);
            return i;
        }
    }
    Folder folder;
    folder.fd = fd;
    folder.device = st.st_dev;
    folder.inode = st.st_ino;
    folder.shownName = folderName;
    // Remembered from the moment it exists, so that an interruption never leaves it behind.
    const HeldSignals held;
    for (;;) {
        folder.waitingName = HiddenName();
        if (::mkdirat(fd, folder.waitingName.c_str(), 0700) == 0)
            break;
        if (errno != EEXIST) {
            failure = FolderFailure(errno, folderName);
            ::close(fd);
            return folders.size();
        }
    }
    folder.waiting =
        ::openat(fd, folder.waitingName.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder.waiting < 0) {
        failure = FolderFailure(errno, folderName);
        ::unlinkat(fd, folder.waitingName.c_str(), AT_REMOVEDIR);
        ::close(fd);
        return folders.size();
    }
    folder.ticket = RememberTemporaryFolder(fd, folder.waitingName.c_str(), folder.waiting);
    folders.push_back(std::move(folder));
    return folders.size() - 1;
}

ReplacementFile* ReplacementSet::Add(const std::string& target, FileFailure& failure) {
    failure = {};
    FinishOpenFile();
    struct stat st {};
    if (target.empty() || target.back() == '/') {
        failure.kind = ::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? Kind::IsFolder
                                                                               : Kind::NoFileName;
        return nullptr;
    }
    Member member;
    member.target = target;
    const std::size_t slash = target.rfind('/');
    member.nameAt = slash == std::string::npos ? 0 : slash + 1;
    member.folder = FolderOf(slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : target.substr(0, slash),
                             failure);
    if (failure)
        return nullptr;
    Folder& folder = folders[member.folder];
    const char* name = target.c_str() + member.nameAt;
    const bool exists = ::fstatat(folder.fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) {
        failure = FolderFailure(errno, folder.shownName);
        return nullptr;
    }
    if (exists && taken == Taken::Refused) {
        failure = {Kind::CannotReplace, EEXIST, {}};
        return nullptr;
    }
    if (exists && !S_ISLNK(st.st_mode)) {
        if (auto refused = Unreplaceable(folder.fd, name, st)) {
            failure = *refused;
            return nullptr;
        }
    }
    member.number = folder.files++;
    CountTemporaryFiles(folder.ticket, folder.files);
    auto file = ReplacementFile::CreatePending(folder.waiting, std::to_string(member.number),
                                               target, failure);
    if (!file)
        return nullptr;
    if (exists && S_ISREG(st.st_mode)) {
        if (!TakeOwnerAndMode(file->Descriptor(), st)) {
            failure = {Kind::CannotCreate, errno, folder.shownName};
            return nullptr;
        }
        member.tookOwner = true;
        member.uid = st.st_uid;
        member.gid = st.st_gid;
        member.mode = st.st_mode;
    }
    members.push_back(std::move(member));
    open = std::move(file);
    return open.get();
}

void ReplacementSet::FinishOpenFile() {
    if (!open)
        return;
    const std::unique_ptr<ReplacementFile> file = std::move(open);
    struct stat st {};
    if (::fstat(file->Descriptor(), &st) == 0) {
        members.back().device = st.st_dev;
        members.back().inode = st.st_ino;
    }
    file->SetAside();
}

bool ReplacementSet::Check(Member& member, FileFailure& failure) {
    const Folder& folder = folders[member.folder];
    const char* name = member.target.c_str() + member.nameAt;
    struct stat st {};
    if (::fstatat(folder.fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            failure = FolderFailure(errno, folder.shownName);
            return false;
        }
        member.existed = false;
        return true;
    }
    if (taken == Taken::Refused) {
        failure = {Kind::CannotReplace, EEXIST, {}};
        return false;
    }
    // Whatever stands under the name now is held to the rules it was held to at the start: a
    // file made write-protected or swapped for a FIFO during the run stays as it is.
    if (!S_ISLNK(st.st_mode)) {
        if (auto refused = Unreplaceable(folder.fd, name, st)) {
            failure = *refused;
            return false;
        }
    }
    const Descriptor file(::openat(folder.waiting, std::to_string(member.number).c_str(),
                                   O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.fd < 0) {
        failure = {Kind::CannotReplace, errno, {}};
        return false;
    }
    const bool sameOwner = member.tookOwner && member.mode == st.st_mode &&
                           member.uid == st.st_uid && member.gid == st.st_gid;
    if (S_ISREG(st.st_mode) && !sameOwner && !TakeOwnerAndMode(file.fd, st)) {
        failure = {Kind::CannotReplace, errno, {}};
        return false;
    }
    // Without it a crash soon after the rename can leave the name with a file whose bytes never
    // reached the disk: neither the old file nor the new one.
    if (Sys().fsync(file.fd) != 0) {
        failure = {Kind::WriteError, errno, {}};
        return false;
    }
    for (;;) {
        std::string kept = KeepName();
        if (::linkat(folder.fd, name, folder.fd, kept.c_str(), 0) == 0) {
            member.kept = std::move(kept);
            member.existed = true;
            return true;
        }
        if (errno != EEXIST) {
            failure = {Kind::CannotReplace, errno, {}};
            return false;
        }
    }
}

bool ReplacementSet::Place(Member& member, FileFailure& failure) {
    const Folder& folder = folders[member.folder];
    const std::string number = std::to_string(member.number);
    const char* name = member.target.c_str() + member.nameAt;
    for (;;) {
        if (member.existed) {
            if (Sys().renameat(folder.waiting, number.c_str(), folder.fd, name) != 0) {
                failure = RenameFailure(errno);
                return false;
            }
            member.committed = true;
            return true;
        }
        if (MoveToNewName(folder.waiting, number.c_str(), folder.fd, name)) {
            member.committed = true;
            return true;
        }
        if (errno != EEXIST) {
            failure = RenameFailure(errno);
            return false;
        }
        // Another file took the name while the set was written: judged as one that was there.
        if (!Check(member, failure))
            return false;
    }
}

bool ReplacementSet::Commit(FileFailure& failure, std::string& failedTarget) {
    failure = {};
    try {
        FinishOpenFile();
    } catch (const WriteError& error) {
        failure = {Kind::WriteError, error.code().value(), {}};
        failedTarget = members.back().target;
        Discard();
        return false;
    }
    // TERM, INT or HUP in the middle of the renames would leave part of the set under its
    // names: they wait until every name has changed or been changed back.
    const HeldSignals held;
    for (Member& member : members) {
        if (!Check(member, failure)) {
            failedTarget = member.target;
            Discard();
            return false;
        }
    }
    for (Member& member : members) {
        if (!Place(member, failure)) {
            failedTarget = member.target;
            Discard();
            return false;
        }
    }
    DropKeptFiles();
    members.clear(); // every one in place: nothing to undo or remove
    Discard();
    return true;
}

void ReplacementSet::Undo() {
    for (Member& member : members) {
        if (!member.committed)
            continue;
        const Folder& folder = folders[member.folder];
        const char* name = member.target.c_str() + member.nameAt;
        struct stat st {};
        if (!member.existed) {
            // Only the file the set put there: another run's file under the name stays.
            if (::fstatat(folder.fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                st.st_dev == member.device && st.st_ino == member.inode)
                ::unlinkat(folder.fd, name, 0);
        }
        // Where the old file cannot take its name back, its second name is all that is left
        // of it: that one stays.
        else if (::renameat(folder.fd, member.kept.c_str(), folder.fd, name) != 0)
            member.stranded = true;
        else
            member.kept.clear();
        member.committed = false;
    }
}

void ReplacementSet::DropKeptFiles() {
    for (Member& member : members) {
        if (!member.kept.empty() && !member.stranded)
            ::unlinkat(folders[member.folder].fd, member.kept.c_str(), 0);
        member.kept.clear();
    }
}

void ReplacementSet::RemoveWaitingFiles() {
    for (const Member& member : members)
        if (!member.committed)
            ::unlinkat(folders[member.folder].waiting, std::to_string(member.number).c_str(), 0);
    for (Folder& folder : folders) {
        ::unlinkat(folder.fd, folder.waitingName.c_str(), AT_REMOVEDIR);
        ForgetTemporaryName(folder.ticket);
        ::close(folder.waiting);
        ::close(folder.fd);
    }
    folders.clear();
}

} // namespace snipora
