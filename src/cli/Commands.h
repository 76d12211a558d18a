#pragma once

#include "cli/CommandLine.h"

#include <ostream>

namespace snipora {

// Carries out a parsed command line and returns its exit status; every failure is reported on
// err with the file it concerns.
int RunCommand(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace snipora
