#include "cli/common/ToolMain.h"

#include "cli/common/ExitStatus.h"
#include "cli/common/Failure.h"
#include "cli/common/UsageError.h"

#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

namespace snipora {

int ToolMain(int argc, char** argv, const CommandRunner& run) {
    // Past a file size limit (ulimit -f) a write then fails with "File too large", which is
    // reported, instead of ending the process without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    std::optional<CommandLine> line;
    int status = ExitOk;
    try {
        line = ParseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
        status = run(*line);
    } catch (const UsageError& error) {
        return ReportUsage(std::cerr, error.what());
    } catch (const std::exception& error) {
        // A split names the input at fault itself; what is left concerns the one file read.
        return ReportInputFailure(std::cerr, line ? line->Input : std::string(), error);
    } catch (...) {
        ReportFailure(std::cerr, {}, "unexpected error");
        return ExitIoError;
    }
    if (!std::cout.flush()) {
        ReportFailure(std::cerr, "standard output", "cannot be written");
        return ExitIoError;
    }
    return status;
}

} // namespace snipora
