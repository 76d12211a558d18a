#include "cli/cut/PiecesProgram.h"

#include "cli/common/ExitStatus.h"

#include <climits>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace snipora {

namespace {

constexpr const char* PiecesName = "snipora-cut-pieces";

// The running program's file, its links resolved, so a link to it elsewhere still finds the
// helper; empty, errno set, when it is not known.
std::string OwnPath() {
    char path[PATH_MAX + 1];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length < 0)
        return {};
    if (static_cast<std::size_t>(length) == sizeof path) {
        errno = ENAMETOOLONG;
        return {};
    }
    return std::string(path, static_cast<std::size_t>(length));
}

} // namespace

// Never through PATH: a program of that name elsewhere may be another version, or not it at all.
std::vector<std::string> PiecesProgramPaths(const std::string& self) {
    const std::string folder = self.substr(0, self.rfind('/') + 1);
    const std::string parent = folder.substr(0, folder.rfind('/', folder.size() - 2) + 1);
    return {folder + PiecesName, parent + "lib/snipora/" + PiecesName};
}

int StartPiecesProgram(char** argv, std::ostream& err) {
    const std::string self = OwnPath();
    if (self.empty()) {
        const int reason = errno;
        err << "snipora-cut: cannot start " << PiecesName
            << ": this program's folder is not known through /proc/self/exe: "
            << std::strerror(reason) << "\n";
        return ExitIoError;
    }
    const std::vector<std::string> paths = PiecesProgramPaths(self);
    for (const std::string& path : paths) {
        ::execv(path.c_str(), argv);
        const int reason = errno;
        // One that is there but cannot run is named with its reason rather than passed over.
        if (reason != ENOENT && reason != ENOTDIR) {
            err << "snipora-cut: cannot start " << path << ": " << std::strerror(reason) << "\n";
            return ExitIoError;
        }
    }
    err << "snipora-cut: cannot start " << paths[0] << " or " << paths[1] << ": "
        << std::strerror(ENOENT) << "\n";
    return ExitIoError;
}

} // namespace snipora
