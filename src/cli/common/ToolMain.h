#pragma once

#include "cli/common/CommandLine.h"

#include <functional>
#include <optional>

namespace snipora {

// What a program does with a parsed command line; returns the exit status.
using CommandRunner = std::function<int(const CommandLine& line)>;

// The body of both snipora-cut programs, so that they answer alike: parses the arguments, runs
// the line, and turns a usage error or an unexpected failure into its message and exit status.
// Returns the exit status.
int ToolMain(int argc, char** argv, const CommandRunner& run);

} // namespace snipora
