#pragma once

#include "cli/pieces/CueScan.h"

#include <string>
#include <string_view>

namespace snipora {

// Reads a cue sheet's bytes. A sheet in UTF-16 (with a byte order mark, or plainly so from its
// first character) is read as such; bytes that are not UTF-8 are read in Windows code page
// codePage (0: the code page in force, see AnsiCodePage). A UTF-8 byte order mark is dropped.
// Throws CueSheetError naming sheetName, and the line where one is known, for a sheet that
// cannot be used.
CueSheet ReadCueSheet(std::string_view bytes, int codePage, const std::string& sheetName = {});
// The same for a file, named by its path; a file that cannot be read, is no regular file or is
// far larger than a cue sheet throws CueSheetError too.
CueSheet ReadCueSheetFile(const std::string& path, int codePage);

// True when the sheet's FILE line names the input: the same file name, folders and the case of
// ASCII letters aside (sheets made on Windows write "C:\\Music\\SET.MP3"), or the input's name
// with another audio ending ("set.flac" for "set.mp3"): sheets are written for the lossless
// rip an MP3 is made from, and the disc is the same.
bool CueNamesFile(const CueSheet& sheet, const std::string& inputPath);
// The cue sheet beside an input "set.mp3": "set.cue", else "set.mp3.cue" (either ending also
// in capitals); empty when there is none.
std::string CueBeside(const std::string& inputPath);

} // namespace snipora
