#pragma once

#include "cli/common/CommandLine.h"

#include <ostream>

namespace snipora {

// A split and --silences need the decoder, cue sheets and ID3v2 tag writing, whose libraries
// cost a script that cuts many files their start-up time on every run. snipora-cut leaves
// these to snipora-cut-pieces; everything else it carries out itself.
bool NeedsPieces(const CommandLine& line);

// Carries out help, --info and a single clip, and returns the exit status; every failure is
// reported on err with the file it concerns.
int RunCommand(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace snipora
