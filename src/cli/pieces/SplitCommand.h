#pragma once

#include "cli/common/CommandLine.h"
#include "cli/pieces/SplitLibraries.h"

#include <ostream>

namespace snipora {

// Writes the pieces of every input, each input's pieces appearing together or not at all, and
// a summary per input on out; or lists them (--dry-run). Every input's pieces and names are
// checked before the first byte is written: a bad time, cue sheet or name throws UsageError.
// Cue sheets, pauses and ID3v2 tags come from libraries, which the line must not ask for when
// they are not given. Returns the exit status.
int SplitInputs(const CommandLine& line, const SplitLibraries& libraries, std::ostream& out,
                std::ostream& err);

// True when a split's options ask for a cue sheet, pauses or ID3v2 tags.
bool SplitNeedsLibraries(const SplitOptions& options);

} // namespace snipora
