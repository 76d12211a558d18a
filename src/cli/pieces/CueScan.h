#pragma once

#include "cli/common/UsageError.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snipora {

// A cue sheet that cannot be used. The text names the sheet and the line where they are known
// ("mix.cue: line 7: ..."); a sheet is the user's to mend, so it is a usage error.
class CueSheetError : public UsageError {
public:
    CueSheetError(const std::string& sheetName, int line, const std::string& what);
    const std::string& SheetName() const { return sheetName; }
    int Line() const { return line; }

private:
    std::string sheetName;
    int line;
};

// The texts a cue sheet gives the disc or one track; empty where it gives none. No control
// character is left in them: they become file names and are printed.
struct CueTexts {
    std::string title;
    std::string performer;
    std::string songwriter;
    std::string date;  // REM DATE as a tag timestamp (Id3v2Timestamp); empty when unreadable
    std::string genre; // REM GENRE
};

struct CueTrack {
    int number = 0;
    int line = 0;                     // of its INDEX 01, for messages
    std::optional<long> pregapFrames; // INDEX 00, CD frames of 1/75 s from the file's start
    long startFrames = 0;             // INDEX 01
    CueTexts texts;
};

struct CueSheet {
    // As given to the reader, for messages about the sheet; may be empty.
    std::string name;
    // As the FILE line names it, so a caller can refuse a sheet written for another file.
    std::string fileName;
    int fileLine = 0;
    CueTexts disc;
    std::vector<CueTrack> tracks;
    // What was read but left out, each "line N: ...", for the user to hear of.
    std::vector<std::string> notes;
};

// Reads a cue sheet's text, line by line; lines end in LF, CR LF or CR alone. Keywords are read
// in any case, a text may be quoted or not ("TITLE one two"), and keywords the split has no use
// for (CATALOG, FLAGS, ISRC, PREGAP, REM COMMENT, ...) are passed over. Throws CueSheetError
// naming sheetName and the line for a sheet with no track, a TRACK before FILE, a second FILE,
// track numbers that do not rise, a track that is not "TRACK nn AUDIO", a track without
// INDEX 01, an INDEX 00 after INDEX 01, an INDEX outside a track, an index number outside 0 to
// 99, a malformed time or an unclosed quote in a line it reads.
CueSheet ScanCueSheet(std::string_view utf8, const std::string& sheetName);

// "mm:ss:ff" in CD frames; nothing unless seconds < 60 and frames < 75. Minutes may exceed 99:
// sheets of long recordings count on.
std::optional<long> ParseCueTime(std::string_view text);
// The same time written back, for messages: "01:02:03".
std::string CueTimeText(long frames);

// The first sample of CD frame `frames` at `rate` samples a second. Exact at rates that are
// multiples of 75 (44100, 48000, 22050, 11025, ...); elsewhere (32000, 16000, 8000) the nearest
// sample, half a sample up.
std::int64_t CdFramesToSamples(std::int64_t frames, std::int32_t rate);

} // namespace snipora
