#include "cli/pieces/ProgressLine.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <string>

using snipora::ProgressFigures;
using snipora::ProgressLine;

namespace {

TEST(ProgressText, ReckonsTheTimeLeftFromTheBytesSoFar) {
    const std::pair<ProgressFigures, const char*> cases[] = {
        {{0, 12, 0, 120'000'000, 0}, "0/12 pieces, 0.0 of 120.0 MB"},
        {{0, 12, 0, 120'000'000, 5}, "0/12 pieces, 0.0 of 120.0 MB"},
        {{3, 12, 30'000'000, 120'000'000, 14}, "3/12 pieces, 30.0 of 120.0 MB, 0:42 left"},
        {{1, 60, 1'000'000, 4'000'000'000, 1}, "1/60 pieces, 1.0 of 4000.0 MB, 1:06:39 left"},
        {{12, 12, 120'000'000, 120'000'000, 9}, "12/12 pieces, 120.0 of 120.0 MB, 0:00 left"},
        {{1, 2, 10, 20, 0.01}, "1/2 pieces, 0.0 of 0.0 MB"},
    };
    for (const auto& [figures, text] : cases)
        EXPECT_EQ(snipora::ProgressText(figures), text);
}

std::string Drain(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

TEST(ProgressLine, WritesNothingToAPipe) {
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_NONBLOCK), 0);
    {
        ProgressLine line(pipeFds[1], 2, 100);
        line.Update(1, 50);
        line.Update(2, 100);
    }
    ::close(pipeFds[1]);
    EXPECT_EQ(Drain(pipeFds[0]), "");
    ::close(pipeFds[0]);
}

TEST(ProgressLine, RewritesOneLineOnATerminalAndClearsIt) {
    int master = -1;
    int slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    {
        ProgressLine line(slave, 2, 100);
        line.Update(1, 50);
        line.Update(2, 100); // the last piece is always shown
    }
    ::close(slave);
    const std::string shown = Drain(master);
    ::close(master);
    EXPECT_EQ(shown.find('\n'), std::string::npos);
    EXPECT_NE(shown.find("\r1/2 pieces"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\r2/2 pieces"), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with("\r")) << shown;
}

} // namespace
