#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace snipora {

struct ProgressFigures {
    std::string input; // "3/30 name.mp3", or the name alone for one input
    std::size_t piecesDone = 0;
    std::size_t pieces = 0;
    std::int64_t bytesDone = 0;
    std::int64_t bytes = 0;
    double secondsSoFar = 0;
};

// "2/30 name.mp3: 3/12 pieces, 45.2 of 120.0 MB, 0:42 left", or for the search of pauses (no
// pieces yet) "name.mp3: pauses, 45.2 of 120.0 MB, 0:42 left". The bytes done never pass the
// whole; the time left is left out until a first byte and a tenth of a second give something
// to reckon it from.
std::string ProgressText(const ProgressFigures& figures);

// A progress line on a terminal, rewritten in place and cleared at the end; nothing at all
// when the descriptor is no terminal, so logs and pipes get no carriage returns.
class ProgressLine {
public:
    // input as ProgressLabel gives it; pieces 0 for the search of pauses.
    ProgressLine(int fd, std::string input, std::size_t pieces, std::int64_t bytes);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Redraws at most ten times a second, and always for the last piece.
    // Safe to call for every frame: it does no more than read the clock.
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

// What the line calls input `number` (1-based) of `count`: its name without the folder, and
// "number/count " before it when there are several.
std::string ProgressLabel(const std::string& input, std::size_t number, std::size_t count);

} // namespace snipora
