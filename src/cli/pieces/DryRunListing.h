#pragma once

#include "cli/pieces/PieceList.h"

#include <string>
#include <vector>

namespace snipora {

// What a split would write, without writing it: per piece its number, start, end and length
// (samples, and a clock time "h:mm:ss.fff" rounded down to the millisecond), its file name and
// the tag texts it would get. paths[i] names pieces[i].

// One line per piece, after a heading line.
std::string PiecesToText(const std::vector<Piece>& pieces, const std::vector<std::string>& paths,
                         AudioLength audio);
// One object: {"SampleRate": ..., "Pieces": [{"Number", "Start", "End", "Length",
// "StartSample", "EndSample", "Samples", "Name", "Tags": {"Title", ...}}]}; a tag text not
// given is null.
std::string PiecesToJson(const std::vector<Piece>& pieces, const std::vector<std::string>& paths,
                         AudioLength audio);

} // namespace snipora
