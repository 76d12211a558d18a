/*
 * Gives a person the kind of a special file from its stat mode bits, falling back to "a special
 * file".
 */
#include "base/FileTypeName.h"

#include <sys/stat.h>

namespace snipora {

const char* FileTypeName(mode_t mode) {
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a special file";
}

} // namespace snipora
