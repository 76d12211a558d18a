/*
 * Follows links one readlink at a time until a name is no link, refusing the whole walk when
 * MayFollow rejects a hop.
 */
#include "base/ResolveLinks.h"

#include <climits>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace snipora {
namespace {

bool MayFollow(const std::string& link) {
    struct stat st {};
    if (::lstat(link.c_str(), &st) != 0)
        return true;
    const std::filesystem::path path(link);
    const std::string folderName = path.has_parent_path() ? path.parent_path().string() : ".";
    struct stat folder {};
    if (::stat(folderName.c_str(), &folder) != 0)
        return true;
    // The owner matters only in a sticky folder others may write to: there it must be this user or
    // the folder's owner.
    const bool open = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !open || st.st_uid == ::geteuid() || st.st_uid == folder.st_uid;
}

} // namespace

std::optional<std::string> ResolveLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        char link[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
        // A missing name or one that is no link ends the walk, with path as it stands.
        if (n < 0)
            break;
        if (!MayFollow(path))
            return std::nullopt;
        const std::filesystem::path next(std::string(link, static_cast<std::size_t>(n)));
        // A relative target counts from the link's folder: link a/b holding c gives a/c.
        path = next.is_absolute() ? next.string()
                                  : (std::filesystem::path(path).parent_path() / next).string();
    }
    return path;
}

} // namespace snipora
