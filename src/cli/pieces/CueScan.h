#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace snipora {

// A cue sheet that cannot be used; the text names the line where one is known.
class CueSheetError : public std::runtime_error {
public:
    CueSheetError(int line, const std::string& what);
    int Line() const { return line; }

private:
    int line;
};

// What a line-by-line reading of a cue sheet finds besides what libcue reports: the line of
// every TRACK and INDEX, so a fault found later can be placed, and REM GENRE, which libcue
// skips. It refuses, with the line, what libcue would silently misread (a time like
// "00:0x:00" reads as 0 there) or report with a wrong line number.
struct CueScan {
    struct Index {
        long frames = 0; // CD frames, 1/75 s
        int line = 0;
    };
    struct Track {
        int number = 0;
        int line = 0;
        std::optional<Index> pregap; // INDEX 00
        Index start;                 // INDEX 01
        std::string genre;
    };
    std::string fileName;
    int fileLine = 0;
    std::string genre;
    std::vector<Track> tracks;
};

// Throws CueSheetError for a sheet with no track, a TRACK before FILE, a second FILE, track
// numbers that do not rise, a track that is not "TRACK nn AUDIO", a track without INDEX 01, an
// INDEX 00 after INDEX 01, an INDEX outside a track, a malformed time or an unclosed quote.
CueScan ScanCueSheet(std::string_view utf8);

// "mm:ss:ff" in CD frames; nothing unless seconds < 60 and frames < 75.
std::optional<long> ParseCueTime(std::string_view text);
// The same time written back, for messages: "01:02:03".
std::string CueTimeText(long frames);

// The first sample of CD frame `frames` at `rate` samples a second. Exact at rates that are
// multiples of 75 (44100, 48000, 22050, 11025, ...); elsewhere (32000, 16000, 8000) the nearest
// sample, half a sample up.
std::int64_t CdFramesToSamples(std::int64_t frames, std::int32_t rate);

} // namespace snipora
