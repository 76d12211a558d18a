#pragma once

#include "cli/CommandLine.h"

#include <ostream>

// A cut with --xing or --exact. Throws UsageError for what the source cannot give as asked.
int HeaderedCut(const CommandLine& line, std::ostream& out, std::ostream& err);
