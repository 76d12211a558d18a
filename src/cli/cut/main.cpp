#include "cli/common/CommandTable.h"
#include "cli/common/ToolMain.h"
#include "cli/cut/Commands.h"
#include "cli/cut/PiecesProgram.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace snipora;
    return ToolMain(argc, argv, [argv](const CommandLine& line) {
        if (EntryOf(line.What).program == Program::Pieces)
            return StartPiecesProgram(argv, std::cerr);
        return RunCommand(line, std::cout, std::cerr);
    });
}
