/*
 * Entry point: ToolMain reads the command line and RunPieceCommand runs it with the standard
 * output and error streams.
 */
#include "cli/common/ToolMain.h"
#include "cli/pieces/PieceCommands.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace snipora;
    return ToolMain(argc, argv, [](const CommandLine& line) {
        return RunPieceCommand(line, std::cout, std::cerr);
    });
}
