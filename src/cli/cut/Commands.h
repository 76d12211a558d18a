#pragma once

#include "cli/common/CommandLine.h"

#include <ostream>

namespace snipora {

// Carries out the commands the command table gives snipora-cut (help, the version, --info, a
// single clip) and returns the exit status; every failure is reported on err with the file it
// concerns.
int RunCommand(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace snipora
