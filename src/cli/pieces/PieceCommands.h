#pragma once

#include "cli/common/CommandLine.h"

#include <ostream>

namespace snipora {

// Carries out the commands the command table gives snipora-cut-pieces (every split and
// --silences) and returns the exit status; every failure is reported on err with the file it
// concerns. Others are refused with exit status 2: snipora-cut runs them.
int RunPieceCommand(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace snipora
