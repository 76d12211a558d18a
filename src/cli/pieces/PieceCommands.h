#pragma once

#include "cli/common/CommandLine.h"

#include <ostream>

namespace snipora {

// Carries out any parsed command line, a split and --silences included, and returns the exit
// status; every failure is reported on err with the file it concerns.
int RunAnyCommand(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace snipora
