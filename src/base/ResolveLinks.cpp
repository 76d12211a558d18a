#include "base/ResolveLinks.h"

#include <climits>
#include <filesystem>
#include <unistd.h>

namespace snipora {

std::string ResolveLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        char link[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
        if (n < 0)
            break;
        const std::filesystem::path next(std::string(link, static_cast<std::size_t>(n)));
        path = next.is_absolute() ? next.string()
                                  : (std::filesystem::path(path).parent_path() / next).string();
    }
    return path;
}

} // namespace snipora
