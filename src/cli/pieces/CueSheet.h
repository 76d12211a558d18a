#pragma once

#include "cli/pieces/CueScan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snipora {

// The texts a cue sheet gives the disc or one track; empty where it gives none.
struct CueTexts {
    std::string title;
    std::string performer;
    std::string songwriter;
    std::string date;  // REM DATE
    std::string genre; // REM GENRE
};

struct CueTrack {
    int number = 0;
    int line = 0;                     // of its INDEX 01, for messages
    std::optional<long> pregapFrames; // INDEX 00, CD frames of 1/75 s from the file's start
    long startFrames = 0;             // INDEX 01
    CueTexts texts;
};

// A cue sheet, in UTF-8, read with libcue.
struct CueSheet {
    // As the FILE line names it, so a caller can refuse a sheet written for another file.
    std::string fileName;
    CueTexts disc;
    std::vector<CueTrack> tracks;
};

// Reads a cue sheet's bytes. Bytes that are not UTF-8 are read in Windows code page codePage
// (0: the code page in force, see AnsiCodePage). A UTF-8 byte order mark is dropped. Throws
// CueSheetError, with the line where one is known, for a sheet that cannot be used.
CueSheet ReadCueSheet(std::string_view bytes, int codePage);
// The same for a file; a file that cannot be read, is no regular file or is far larger than a
// cue sheet throws CueSheetError too.
CueSheet ReadCueSheetFile(const std::string& path, int codePage);

// True when the sheet's FILE line names the input: the same file name, folders and the case of
// ASCII letters aside (sheets made on Windows write "C:\\Music\\SET.MP3").
bool CueNamesFile(const CueSheet& sheet, const std::string& inputPath);
// The cue sheet beside an input "set.mp3": "set.cue", else "set.mp3.cue" (either ending also
// in capitals); empty when there is none.
std::string CueBeside(const std::string& inputPath);

} // namespace snipora
