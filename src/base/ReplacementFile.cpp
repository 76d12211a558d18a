#include "base/ReplacementFile.h"

#include "base/ReplacementFileRules.h"
#include "base/ResolveLinks.h"
#include "base/SystemCalls.h"
#include "base/TemporaryNames.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace snipora {
namespace {

using Kind = FileFailure::Kind;

FileFailure Failure(Kind kind, int error = 0, std::string about = {}) {
    return FileFailure{kind, error, std::move(about)};
}

// Gives an unnamed file a name; fails with EEXIST when the name is taken.
int LinkUnnamed(int fd, int folder, const std::string& name) {
    if (Sys().linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0)
        return 0;
    if (errno != ENOENT)
        return -1;
    // Linking a descriptor itself takes a capability; its /proc name does not.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return Sys().linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW);
}

} // namespace

std::unique_ptr<ReplacementFile> ReplacementFile::Create(const std::string& target,
                                                         FileFailure& failure) {
    failure = {};
    struct stat st {};
    if (target.empty() || target.back() == '/') {
        failure =
            Failure(::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? Kind::IsFolder
                                                                            : Kind::NoFileName);
        return nullptr;
    }
    // A /proc/self/fd name reads as "pipe:[123]" or "a.mp3 (deleted)", not as a path: what it
    // leads to decides.
    if (::stat(target.c_str(), &st) == 0) {
        if (auto refused = NotAFileToReplace(st)) {
            failure = *refused;
            return nullptr;
        }
    }
    const std::optional<std::string> resolved = ResolveLinks(target);
    if (!resolved) {
        failure = Failure(Kind::CannotReplace, EACCES);
        return nullptr;
    }
    const std::string& path = *resolved;
    const std::filesystem::path asPath(path);
    std::string folderName =
        asPath.has_parent_path() ? asPath.parent_path().string() : std::string(".");

    const bool existed = ::lstat(path.c_str(), &st) == 0;
    if (!existed && errno != ENOENT) {
        failure = FolderFailure(errno, folderName);
        return nullptr;
    }
    if (existed) {
        if (auto refused = Unreplaceable(AT_FDCWD, path.c_str(), st)) {
            failure = *refused;
            return nullptr;
        }
    }

    const int folder = ::open(folderName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        failure = FolderFailure(errno, folderName);
        return nullptr;
    }
    // 0666 lets the umask (or a default ACL) decide, as for any newly created file.
    int fd = Sys().openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    std::string tempName;
    int ticket = -1;
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A named file from its first byte on: an interruption must find it remembered.
        const HeldSignals held;
        do {
            tempName = HiddenName();
            fd =
                Sys().openat(folder, tempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EEXIST);
        if (fd >= 0)
            ticket = RememberTemporaryName(folder, tempName.c_str());
    }
    if (fd < 0) {
        failure = FolderFailure(errno, folderName);
        ::close(folder);
        return nullptr;
    }
    auto file = std::unique_ptr<ReplacementFile>(new ReplacementFile(
        path, target, std::move(folderName), folder, true, fd, std::move(tempName), ticket));
    if (existed) {
        if (!TakeOwnerAndMode(fd, st)) {
            failure = Failure(Kind::CannotCreate, errno, file->folderName);
            return nullptr;
        }
        file->taken = Ownership{st.st_mode, st.st_uid, st.st_gid};
    }
    return file;
}

std::unique_ptr<ReplacementFile> ReplacementFile::CreatePending(int folder, const std::string& name,
                                                                const std::string& shownName,
                                                                FileFailure& failure) {
    failure = {};
    const int fd = Sys().openat(folder, name.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        failure = FolderFailure(errno, std::filesystem::path(shownName).parent_path().string());
        return nullptr;
    }
    return std::unique_ptr<ReplacementFile>(
        new ReplacementFile({}, shownName, {}, folder, false, fd, name, -1));
}

ReplacementFile::ReplacementFile(std::string target, std::string shownName, std::string folderName,
                                 int folder, bool ownsFolder, int fd, std::string tempName,
                                 int ticket)
    : target(std::move(target)), shownName(std::move(shownName)), folderName(std::move(folderName)),
      folder(folder), ownsFolder(ownsFolder), fd(fd), tempName(std::move(tempName)), ticket(ticket),
      output(fd, this->shownName) {}

ReplacementFile::~ReplacementFile() {
    const HeldSignals held;
    if (fd >= 0)
        ::close(fd);
    if (!committed && !tempName.empty())
        ::unlinkat(folder, tempName.c_str(), 0);
    ForgetTemporaryName(ticket);
    if (ownsFolder)
        ::close(folder);
}

void ReplacementFile::Overwrite(std::int64_t offset, const void* data, std::size_t n) {
    output.Overwrite(offset, data, n);
}

void ReplacementFile::Sync() {
    output.Flush();
    if (Sys().fsync(fd) != 0)
        throw WriteError(errno, shownName);
}

void ReplacementFile::SetAside() {
    output.Release();
    Close();
    committed = true;
}

void ReplacementFile::Close() {
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0)
        throw WriteError(errno, shownName);
}

bool ReplacementFile::Commit(FileFailure& failure) {
    failure = {};
    output.Flush();
    const std::string name = std::filesystem::path(target).filename().string();
    for (;;) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                failure = FolderFailure(errno, folderName);
                return false;
            }
            if (!tempName.empty())
                return Replace(name, failure);
            // Where nothing is to be replaced, the finished file takes the name in one step and
            // never has another.
            const HeldSignals held;
            if (LinkUnnamed(fd, folder, name) == 0) {
                try {
                    Close();
                } catch (const WriteError&) {
                    ::unlinkat(folder, name.c_str(), 0);
                    throw;
                }
                committed = true;
                return true;
            }
            if (errno == EEXIST)
                continue; // taken meanwhile: judged as any existing file
            failure = FolderFailure(errno, folderName);
            return false;
        }
        // Whatever stands under the name now is held to the rules it was held to at the start:
        // a file made write-protected or swapped for a FIFO during the cut stays as it is.
        if (auto refused = Unreplaceable(AT_FDCWD, target.c_str(), st)) {
            failure = *refused;
            return false;
        }
        if ((!taken || taken->mode != st.st_mode || taken->uid != st.st_uid ||
             taken->gid != st.st_gid) &&
            !TakeOwnerAndMode(fd, st)) {
            failure = Failure(Kind::CannotReplace, errno);
            return false;
        }
        // Without it a crash soon after the rename can leave the name with a file whose bytes
        // never reached the disk: neither the old clip nor the new one.
        Sync();
        return Replace(name, failure);
    }
}

bool ReplacementFile::Replace(const std::string& name, FileFailure& failure) {
    const HeldSignals held;
    while (tempName.empty()) {
        std::string candidate = HiddenName();
        if (LinkUnnamed(fd, folder, candidate) == 0) {
            tempName = std::move(candidate);
            ticket = RememberTemporaryName(folder, tempName.c_str());
        } else if (errno != EEXIST) {
            throw WriteError(errno, shownName);
        }
    }
    Close();
    if (Sys().renameat(folder, tempName.c_str(), folder, name.c_str()) != 0) {
        const int error = errno;
        failure = error == EBUSY    ? Failure(Kind::MountPoint, error)
                  : error == EISDIR ? Failure(Kind::IsFolder)
                                    : Failure(Kind::CannotReplace, error);
        return false;
    }
    committed = true;
    ForgetTemporaryName(ticket);
    ticket = -1;
    return true;
}

} // namespace snipora
