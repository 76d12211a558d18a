#pragma once

#include "cli/common/CommandLine.h"

#include <ostream>

namespace snipora {

// --cue-out FILE, --chapters-json FILE: the pieces of a split's --dry-run, or the pieces a split
// at the pauses of --silences would give, as a cue sheet and as JSON chapters. A cue sheet's
// CD frames are chosen so that a frame split by it gives the very same pieces. Throws
// UsageError as a split does. Returns the exit status.
int WriteListsOut(const CommandLine& line, std::ostream& err);

} // namespace snipora
