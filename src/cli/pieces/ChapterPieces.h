#pragma once

#include "cli/pieces/PieceList.h"

#include <string>
#include <vector>

namespace snipora {

// --split-chapters: a piece per chapter of the file's own ID3v2 tag, in the order of its table
// of contents, titled as the chapter and the table. A chapter begins at the frame its start
// offset names when that offset is where a frame of the file begins, so the pieces are the
// frames the chapters were written for; otherwise at its start time. Throws UsageError for a
// file without chapters, or chapters out of order or past the end of the audio.
std::vector<Piece> PiecesOfChapters(const std::string& input, AudioLength audio);

} // namespace snipora
