#include "cli/common/CommandTable.h"
#include "cli/common/ToolMain.h"
#include "cli/cut/Commands.h"
#include "cli/cut/PiecesProgram.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace snipora;
    return ToolMain(argc, argv, [argv](const CommandLine& line) {
        // A join's chapters are written by TagLib, which only snipora-cut-pieces loads.
        if (EntryOf(line.What).program == Program::Pieces || line.Chapters)
            return StartPiecesProgram(argv, std::cerr);
        return RunCommand(line, std::cout, std::cerr);
    });
}
