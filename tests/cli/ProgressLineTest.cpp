/*
 * Tests the status text ProgressText builds from progress figures and the label ProgressLabel
 * makes from a file name. It also checks that a ProgressLine writes only to a terminal, where it
 * rewrites one line in place and clears it when it goes out of scope.
 */
#include "cli/pieces/ProgressLine.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <string>

using snipora::ProgressFigures;
using snipora::ProgressLine;

namespace {

TEST(ProgressText, NamesTheInputAndReckonsTheTimeLeftFromTheBytesSoFar) {
    // MB counts a million bytes. The time left scales the elapsed seconds by the bytes still to
    // come: 14 s for 30 of 120 MB leaves 90 MB, and 14 × 90 / 30 = 42 s. Likewise 1 s for 1 of
    // 4000 MB gives 3999 s, shown as 1:06:39. With no bytes done, no estimate is shown, and counts
    // past their totals are shown as the totals.
    const std::pair<ProgressFigures, const char*> cases[] = {
        {{"", 0, 12, 0, 120'000'000, 0}, "0/12 pieces, 0.0 of 120.0 MB"},
        {{"", 0, 12, 0, 120'000'000, 5}, "0/12 pieces, 0.0 of 120.0 MB"},
        {{"", 3, 12, 30'000'000, 120'000'000, 14}, "3/12 pieces, 30.0 of 120.0 MB, 0:42 left"},
        {{"", 1, 60, 1'000'000, 4'000'000'000, 1}, "1/60 pieces, 1.0 of 4000.0 MB, 1:06:39 left"},
        {{"", 12, 12, 120'000'000, 120'000'000, 9}, "12/12 pieces, 120.0 of 120.0 MB, 0:00 left"},
        {{"", 1, 2, 10, 20, 0.01}, "1/2 pieces, 0.0 of 0.0 MB"},
        {{"3/30 talk.mp3", 1, 2, 10'000'000, 20'000'000, 2},
         "3/30 talk.mp3: 1/2 pieces, 10.0 of 20.0 MB, 0:02 left"},
        // The search of pauses, before there are pieces.
        {{"book.mp3", 0, 0, 50'000'000, 200'000'000, 9},
         "book.mp3: pauses, 50.0 of 200.0 MB, 0:27 left"},
        // Pieces with information frames of their own write more than the source holds.
        {{"", 2, 2, 130'000'000, 120'000'000, 9}, "2/2 pieces, 120.0 of 120.0 MB, 0:00 left"},
        {{"", 3, 2, 0, 120'000'000, 9}, "2/2 pieces, 0.0 of 120.0 MB"},
    };
    for (const auto& [figures, text] : cases)
        EXPECT_EQ(snipora::ProgressText(figures), text);
}

TEST(ProgressLabel, NamesTheFileAndItsPlaceAmongSeveral) {
    // Only the last path component is kept, with "3/30 " in front when the file is one of several.
    // The escape and bell bytes in the name come out as '?'.
    EXPECT_EQ(snipora::ProgressLabel("/podcasts/ep 3.mp3", 3, 30), "3/30 ep 3.mp3");
    EXPECT_EQ(snipora::ProgressLabel("book.mp3", 1, 1), "book.mp3");
    EXPECT_EQ(snipora::ProgressLabel("/x/a\x1b]0;b\x07.mp3", 1, 1), "a?]0;b?.mp3");
}

// Reads until a read returns zero or fails, which ends it both for the closed pipe and for the pty
// master once the slave side is closed.
std::string Drain(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

// A pipe is not a terminal, so the line must write nothing at all.
TEST(ProgressLine, WritesNothingToAPipe) {
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_NONBLOCK), 0);
    {
        ProgressLine line(pipeFds[1], "set.mp3", 2, 100);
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
        // The inner scope destroys the line before the slave is closed, so whatever it writes on
        // ending is read too.
        ProgressLine line(slave, "set.mp3", 2, 100);
        line.Update(1, 50);
        line.Update(2, 100); // the last piece is always shown
    }
    ::close(slave);
    const std::string shown = Drain(master);
    ::close(master);
    // Each update begins with a carriage return and none ends a line; the trailing carriage return
    // is what remains once the line is cleared.
    EXPECT_EQ(shown.find('\n'), std::string::npos);
    EXPECT_NE(shown.find("\rset.mp3: 1/2 pieces"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\rset.mp3: 2/2 pieces"), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with("\r")) << shown;
}

} // namespace
