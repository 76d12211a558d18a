#include "cli/pieces/ProgressLine.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace snipora {
namespace {

std::string Clock(double seconds) {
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
    char text[96];
    std::snprintf(text, sizeof text, "%zu/%zu pieces, %.1f of %.1f MB", f.piecesDone, f.pieces,
                  static_cast<double>(f.bytesDone) / 1e6, static_cast<double>(f.bytes) / 1e6);
    std::string line = text;
    if (f.bytesDone > 0 && f.secondsSoFar >= 0.1 && f.bytesDone <= f.bytes)
        line += ", " +
                Clock(f.secondsSoFar * static_cast<double>(f.bytes - f.bytesDone) /
                      static_cast<double>(f.bytesDone)) +
                " left";
    return line;
}

ProgressLine::ProgressLine(int fd, std::size_t pieces, std::int64_t bytes)
    : fd(fd), terminal(::isatty(fd) == 1), start(std::chrono::steady_clock::now()),
      lastShown(start) {
    figures.pieces = pieces;
    figures.bytes = bytes;
}

ProgressLine::~ProgressLine() {
    if (shownWidth > 0)
        WriteAll(fd, "\r" + std::string(shownWidth, ' ') + "\r");
}

void ProgressLine::Update(std::size_t piecesDone, std::int64_t bytesDone) {
    if (!terminal)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastShown < std::chrono::milliseconds(100) && piecesDone < figures.pieces &&
        shownWidth > 0)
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
    shownWidth = text.size();
}

} // namespace snipora
