#pragma once

#include "cli/CommandLine.h"

#include <ostream>

namespace snipora {

// --join OUTPUT INPUT...: the inputs' frames as one file; a line saying what it holds, or why
// nothing was written. Returns the exit status.
int JoinInputs(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace snipora
