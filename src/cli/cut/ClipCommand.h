#pragma once

#include "cli/common/CommandLine.h"

#include <ostream>

namespace snipora {

// The one cut command of every mode: the clip on OUTPUT, its summary on out (on err when the
// clip itself goes to standard output), or the reason on err. Returns the exit status.
int CutClip(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace snipora
