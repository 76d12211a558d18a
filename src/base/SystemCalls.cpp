/*
 * Builds one table of the real calls on first use; openat goes through a lambda because the
 * library's openat takes variable arguments.
 */
#include "base/SystemCalls.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace snipora {

SystemCalls& Sys() {
    static SystemCalls calls{
        [](int folder, const char* name, int flags, mode_t mode) {
            return ::openat(folder, name, flags, mode);
        },
        ::write,
        ::fsync,
        ::linkat,
        ::renameat,
        ::renameat2,
    };
    return calls;
}

} // namespace snipora
