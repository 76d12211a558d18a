#pragma once

#include "cli/pieces/PieceList.h"
#include "cli/pieces/PiecesAtPauses.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace snipora {

// Samples start up to the one before end, of the gapless timeline.
struct ListedSpan {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

// What a split of one input would write, as the real run would check it: every piece with
// its name, whether that name is taken already and whether the piece would be refused for
// holding no whole frame; for a split into whole frames the samples its frames hold.
struct ListedSplit {
    std::string input;
    AudioLength audio;
    std::vector<Piece> pieces;
    std::vector<std::string> paths;                // paths[i] names pieces[i]
    std::vector<bool> taken;                       // empty: none
    std::vector<bool> noWholeFrame;                // empty: none
    std::vector<std::optional<ListedSpan>> frames; // empty: the pieces are cut exactly
    std::vector<SnappedBoundary> snapped;          // --snap: every boundary before and after
};

// One line per piece after a heading line: number, start, end, length (a clock time
// "h:mm:ss.fff" rounded down to the millisecond; for whole frames the frames' own), name, tag
// texts, and what the real run would say of it. Before them, what --snap did.
std::string SplitToText(const ListedSplit& split);

// One document for every input: {"inputs": [{"input", "SampleRate", "Pieces": [{"Number",
// "Start", "End", "Length", "StartSample", "EndSample", "Samples", "Name", "Tags": {"Title",
// ...}, "exists", "no_whole_frame", and for whole frames "frame_start", "frame_end",
// "frame_start_sample", "frame_end_sample"}], "snap": [{"piece", "from", "to", "from_sample",
// "to_sample", "moved"}]}]}. A tag text not given is null.
std::string SplitsToJson(const std::vector<ListedSplit>& splits);

} // namespace snipora
