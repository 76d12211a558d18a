#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace snipora {

// Where snipora-cut looks for snipora-cut-pieces, in this order: beside itself (the build
// folder) and in ../lib/snipora/ (the installed layout, /usr/bin and /usr/lib/snipora). self is
// snipora-cut's own absolute path.
std::vector<std::string> PiecesProgramPaths(const std::string& self);

// Replaces this process with snipora-cut-pieces, handing it argv unchanged, so a script sees one
// tool. Returns only when it cannot be started, after saying why in one line on err; the exit
// status is then ExitIoError.
int StartPiecesProgram(char** argv, std::ostream& err);

} // namespace snipora
