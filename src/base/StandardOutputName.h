#pragma once

#include <string>

namespace snipora {

// True when path is another name for this process's standard output (/dev/stdout,
// /proc/self/fd/1, the FIFO or terminal it is open on) and standard output is not a regular
// file: a pipe, terminal, socket or device then takes the clip as "-" would, since replacing
// it is impossible. A regular file is false: it is replaced under its own name like any output,
// which keeps the promise that it changes only when the clip is complete.
bool NamesStandardOutput(const std::string& path);

} // namespace snipora
