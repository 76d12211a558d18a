#pragma once

#include "cli/common/CommandLine.h"

#include <ostream>

namespace snipora {

// --chapters WHERE FILE...: the pieces a split of each FILE would write, as chapters of its
// ID3v2 tag, the audio bytes as they are; in place, or in a copy under --out-dir. Each file is
// replaced only when complete. Throws UsageError as a split does. Returns the exit status.
int WriteChapters(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace snipora
