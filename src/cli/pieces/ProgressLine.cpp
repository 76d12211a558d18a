/*
 * Draws a one-line progress report on a terminal. ProgressText formats a ProgressFigures.
 * ProgressLine keeps those figures, the start time and the width last drawn: Update decides
 * whether to redraw, Show overwrites the line after a carriage return, and the destructor blanks
 * it.
 */
#include "cli/pieces/ProgressLine.h"

#include "cli/common/Failure.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace snipora {
namespace {

std::string Clock(double seconds) {
    // Rounds to the nearest second: 3725.4 gives "1:02:05", and 59.6 gives "1:00".
    const long long whole = static_cast<long long>(seconds + 0.5);
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // Partial writes are continued from where they stopped, and a write cut by a signal is
        // retried.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A progress line that cannot be shown is no reason to stop the work it reports.
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

std::string ProgressText(const ProgressFigures& f) {
    // Clamped to 0..bytes, so neither the MB figure nor the estimate can run past the whole.
    const std::int64_t done = std::clamp<std::int64_t>(f.bytesDone, 0, f.bytes);
    char text[96];
    if (f.pieces > 0)
        std::snprintf(text, sizeof text, "%zu/%zu pieces, ", std::min(f.piecesDone, f.pieces),
                      f.pieces);
    else
        std::snprintf(text, sizeof text, "pauses, ");
    std::string line = (f.input.empty() ? "" : f.input + ": ") + text;
    std::snprintf(text, sizeof text, "%.1f of %.1f MB", static_cast<double>(done) / 1e6,
                  static_cast<double>(f.bytes) / 1e6);
    line += text;
    // The time left is the elapsed time times the remaining over the done bytes. Example: 42 s for
    // 45.2 of 120.0 MB gives 42 × 74.8 / 45.2 ≈ 69.5, shown as "1:10".
    if (done > 0 && f.secondsSoFar >= 0.1)
        line += ", " +
                Clock(f.secondsSoFar * static_cast<double>(f.bytes - done) /
                      static_cast<double>(done)) +
                " left";
    return line;
}

std::string ProgressLabel(const std::string& input, std::size_t number, std::size_t count) {
    const std::size_t slash = input.rfind('/');
    const std::string name =
        Printable(slash == std::string::npos ? input : input.substr(slash + 1));
    return count > 1 ? std::to_string(number) + "/" + std::to_string(count) + " " + name : name;
}

ProgressLine::ProgressLine(int fd, std::string input, std::size_t pieces, std::int64_t bytes)
    : fd(fd), terminal(::isatty(fd) == 1), start(std::chrono::steady_clock::now()),
      lastShown(start) {
    figures.input = std::move(input);
    figures.pieces = pieces;
    figures.bytes = bytes;
}

ProgressLine::~ProgressLine() {
    // Only when something was drawn, so a non-terminal descriptor gets no output at all.
    if (shownWidth > 0)
        WriteAll(fd, "\r" + std::string(shownWidth, ' ') + "\r");
}

void ProgressLine::Update(std::size_t piecesDone, std::int64_t bytesDone) {
    if (!terminal)
        return;
    const auto now = std::chrono::steady_clock::now();
    const bool last = figures.pieces > 0 && piecesDone >= figures.pieces;
    // A redraw within 100 ms is skipped unless it is for the last piece or nothing has been drawn
    // yet.
    if (now - lastShown < std::chrono::milliseconds(100) && !last && shownWidth > 0)
        return;
    lastShown = now;
    figures.piecesDone = piecesDone;
    figures.bytesDone = bytesDone;
    figures.secondsSoFar = std::chrono::duration<double>(now - start).count();
    Show(ProgressText(figures));
}

void ProgressLine::Show(const std::string& text) {
    // Spaces wipe what a longer line before left behind.
    const std::string padding(shownWidth > text.size() ? shownWidth - text.size() : 0, ' ');
    WriteAll(fd, "\r" + text + padding);
    // The width is counted in bytes of the text.
    shownWidth = text.size();
}

} // namespace snipora
