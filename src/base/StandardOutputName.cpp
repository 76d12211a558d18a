/*
 * Matches path to standard output by device and inode, and counts it only when standard output is
 * no regular file.
 */
#include "base/StandardOutputName.h"

#include <sys/stat.h>
#include <unistd.h>

namespace snipora {

bool NamesStandardOutput(const std::string& path) {
    struct stat named {};
    struct stat output {};
    return !path.empty() && ::stat(path.c_str(), &named) == 0 &&
           ::fstat(STDOUT_FILENO, &output) == 0 && !S_ISREG(output.st_mode) &&
           named.st_dev == output.st_dev && named.st_ino == output.st_ino;
}

} // namespace snipora
