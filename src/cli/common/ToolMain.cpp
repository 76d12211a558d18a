#include "cli/common/ToolMain.h"

#include "cli/common/ExitStatus.h"
#include "cli/common/UsageError.h"

#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

namespace snipora {

namespace {

// An unexpected failure while carrying out the line, said of the file it concerns.
int Run(const CommandLine& line, const CommandRunner& run) {
    try {
        return run(line);
    } catch (const UsageError&) {
        throw;
    } catch (const std::exception& error) {
        std::cerr << "snipora-cut: " << line.Input << ": " << error.what() << "\n";
        return ExitIoError;
    }
}

} // namespace

int ToolMain(int argc, char** argv, const CommandRunner& run) {
    // Past a file size limit (ulimit -f) a write then fails with "File too large", which is
    // reported, instead of ending the process without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    int status = ExitOk;
    try {
        const CommandLine line =
            ParseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
        status = Run(line, run);
    } catch (const UsageError& error) {
        std::cerr << "snipora-cut: " << error.what() << "\nTry 'snipora-cut --help'.\n";
        return ExitUsage;
    } catch (const std::exception& error) {
        std::cerr << "snipora-cut: " << error.what() << "\n";
        return ExitIoError;
    } catch (...) {
        std::cerr << "snipora-cut: unexpected error\n";
        return ExitIoError;
    }
    if (!std::cout.flush()) {
        std::cerr << "snipora-cut: cannot write to standard output\n";
        return ExitIoError;
    }
    return status;
}

} // namespace snipora
