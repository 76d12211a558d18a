/*
 * Checks which paths snipora::NamesStandardOutput accepts as naming standard output, for each kind
 * of target standard output can point at. A helper swaps a descriptor into standard output only
 * for the length of one call. A table pairs a pipe, /dev/null and a regular file with paths to ask
 * about and the expected answer. Either end of the pipe counts as a name, while for a regular file
 * not even /dev/stdout does.
 */
#include "base/StandardOutputName.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace {

// Standard output pointed elsewhere for the length of one question.
bool AskWithStandardOutput(int fd, const std::string& path) {
    // Both the C++ stream and the C buffer are flushed first, so text written earlier is not sent
    // into the swapped-in descriptor.
    std::cout.flush();
    std::fflush(stdout);
    // A duplicate of the real descriptor 1 is kept so it can be put back after the call.
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(fd, STDOUT_FILENO);
    const bool answer = snipora::NamesStandardOutput(path);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    return answer;
}

// Each case supplies the descriptor to install, the path to ask about and the expected answer.
TEST(StandardOutputName, OnlyNamesOfAnOutputThatCannotBeReplacedCount) {
    TempFolder dir;
    int pipeEnds[2];
    // Every pipe case needs both ends, so the test stops here if pipe creation fails.
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const std::string file = WriteFile(dir / "out.mp3", "");
    const int fileFd = ::open(file.c_str(), O_WRONLY);
    const int nullFd = ::open("/dev/null", O_WRONLY);
    const std::string other = WriteFile(dir / "other.mp3", "");
    const struct {
        const char* output;
        int fd;
        std::string path;
        bool names;
    } cases[] = {
        {"pipe", pipeEnds[1], "/dev/stdout", true},
        {"pipe", pipeEnds[1], "/proc/self/fd/1", true},
        {"pipe", pipeEnds[1], "/proc/self/fd/" + std::to_string(pipeEnds[1]), true},
        {"pipe", pipeEnds[1], "/proc/self/fd/" + std::to_string(pipeEnds[0]), true},
        {"pipe", pipeEnds[1], other, false},
        {"pipe", pipeEnds[1], "", false},
        {"/dev/null", nullFd, "/dev/stdout", true},
        {"/dev/null", nullFd, "/dev/null", true},
        {"/dev/null", nullFd, "/dev/zero", false},
        // A regular file is replaced under its own name instead.
        {"file", fileFd, "/dev/stdout", false},
        {"file", fileFd, file, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.output) + " as standard output, named " + c.path);
        EXPECT_EQ(AskWithStandardOutput(c.fd, c.path), c.names);
    }
    // The test opened these descriptors itself, so it closes them here.
    for (const int fd : {pipeEnds[0], pipeEnds[1], fileFd, nullFd})
        ::close(fd);
}

} // namespace
