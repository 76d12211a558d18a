#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace snipora {

struct ProgressFigures {
    std::size_t piecesDone = 0;
    std::size_t pieces = 0;
    std::int64_t bytesDone = 0;
    std::int64_t bytes = 0;
    double secondsSoFar = 0;
};

// "3/12 pieces, 45.2 of 120.0 MB, 0:42 left"; the time left is left out until a first byte
// and a tenth of a second give something to reckon it from.
std::string ProgressText(const ProgressFigures& figures);

// A progress line on a terminal, rewritten in place and cleared at the end; nothing at all
// when the descriptor is no terminal, so logs and pipes get no carriage returns.
class ProgressLine {
public:
    ProgressLine(int fd, std::size_t pieces, std::int64_t bytes);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Redraws at most ten times a second, and always for the last piece.
    void Update(std::size_t piecesDone, std::int64_t bytesDone);

private:
    void Show(const std::string& text);

    int fd;
    bool terminal;
    ProgressFigures figures;
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point lastShown;
    std::size_t shownWidth = 0;
};

} // namespace snipora
