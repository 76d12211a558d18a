#pragma once

#include <cstddef>
#include <sys/types.h>

namespace snipora {

// The system calls of the file layer whose failures no test can bring about for real: a file
// system without unnamed files or renames that keep an existing name, a failing sync, a link or
// rename refused at the last moment.
// Only tests replace an entry (see SystemCallsRestored in tests/support); the programs always use
// the system's own.
struct SystemCalls {
    int (*openat)(int folder, const char* name, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, std::size_t n);
    int (*fsync)(int fd);
    int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
    int (*renameat)(int fromFolder, const char* from, int toFolder, const char* to);
    int (*renameat2)(int fromFolder, const char* from, int toFolder, const char* to,
                     unsigned flags);
};

SystemCalls& Sys();

} // namespace snipora
