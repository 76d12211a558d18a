#include "base/ReplacementFileRules.h"

#include "base/FileTypeName.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace snipora {
namespace {

using Kind = FileFailure::Kind;

FileFailure Failure(Kind kind, int error = 0, std::string about = {}) {
    return FileFailure{kind, error, std::move(about)};
}

} // namespace

FileFailure FolderFailure(int error, const std::string& folder) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return Failure(Kind::NoFolder, error, folder);
    case EACCES:
    case EPERM:
    case EROFS:
        return Failure(Kind::FolderNotWritable, error, folder);
    case ENAMETOOLONG:
        return Failure(Kind::NameTooLong, error);
    case ENOSPC:
    case EDQUOT:
    case EIO:
        return Failure(Kind::WriteError, error);
    default:
        return Failure(Kind::CannotCreate, error, folder);
    }
}

std::optional<FileFailure> NotAFileToReplace(const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        return Failure(Kind::IsFolder);
    if (!S_ISREG(st.st_mode))
        return Failure(Kind::NotRegularFile, 0, FileTypeName(st.st_mode));
    // Only a name like /proc/self/fd/N still leads to it; its old name would be a new file.
    if (st.st_nlink == 0)
        return Failure(Kind::DeletedFile);
    return std::nullopt;
}

std::optional<FileFailure> Unreplaceable(int folder, const char* name, const struct stat& st) {
    if (auto refused = NotAFileToReplace(st))
        return refused;
    // A file without any write permission is read-only even for root, as the settings file
    // always was.
    if (::faccessat(folder, name, W_OK, 0) != 0)
        return Failure(Kind::WriteProtected, errno);
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return Failure(Kind::WriteProtected, EACCES);
    struct statx sx {};
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &sx) == 0 &&
        (sx.stx_attributes_mask & sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0)
        return Failure(Kind::MountPoint, EBUSY);
    return std::nullopt;
}

// Where the group cannot be kept, the new file would hand the group's rights to the process's
// own group, so it gets none.
bool TakeOwnerAndMode(int fd, const struct stat& st) {
    mode_t mode = st.st_mode & 07777;
    if (::fchown(fd, st.st_uid, st.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0)
        mode &= ~mode_t{S_IRWXG | S_ISGID};
    return ::fchmod(fd, mode) == 0;
}

// Dotted, so it stays out of sight for the moment it exists.
std::string HiddenName() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device noise;
    std::string name = ".snipora-";
    for (int i = 0; i < 10; ++i)
        name += letters[noise() % (sizeof letters - 1)];
    return name;
}

} // namespace snipora
