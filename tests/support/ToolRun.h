#pragma once

#include "support/TempFolder.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A text the shell takes as one word, whatever it holds.
inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A program and its arguments as one shell command line.
inline std::string ToolCommand(const std::string& program, const std::vector<std::string>& args) {
    std::string command = ShellQuoted(program);
    for (const std::string& arg : args)
        command += " " + ShellQuoted(arg);
    return command;
}

// What a run of a built program showed: its exit status (-1 when a signal ended it) and what it
// wrote to standard output and error.
struct ToolOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a shell command line with its output caught in files of the folder, which are removed
// again; stdoutTo sends standard output elsewhere instead (out is then empty).
inline ToolOutcome RunShellCommand(const TempFolder& dir, const std::string& command,
                                   const std::string& stdoutTo = {}) {
    const std::string out = dir / "stdout", err = dir / "stderr";
    const int raw = std::system(
        (command + " >" + ShellQuoted(stdoutTo.empty() ? out : stdoutTo) + " 2>" + ShellQuoted(err))
            .c_str());
    ToolOutcome run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(out), ReadText(err)};
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}
