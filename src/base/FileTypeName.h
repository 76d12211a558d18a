#pragma once

#include <sys/types.h>

namespace snipora {

// What a file that is neither a regular file nor a folder is, for a person: "a FIFO".
const char* FileTypeName(mode_t mode);

} // namespace snipora
