#pragma once

#include "cli/common/CommandLine.h"

#include <ostream>

namespace snipora {

// Writes the pieces of every input, each input's pieces appearing together or not at all, and
// a summary per input on out; or lists them (--dry-run). Every input's pieces and names are
// checked before the first byte is written: a bad time, cue sheet or name throws UsageError.
// Returns the exit status.
int SplitInputs(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace snipora
