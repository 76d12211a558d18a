#pragma once

#include "cli/pieces/PieceList.h"
#include "decode/Pause.h"
#include "engine/CutPoint.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace snipora {

// A split at pauses that cannot cut anywhere: no pause found, or none that may be cut. Nothing
// is to be written (exit status 1), as for a report that finds no pause.
class NoPauseToSplitAt : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a split at pauses chooses its pieces.
struct PauseSplit {
    SilenceOptions silence;
    double position = 0.5;              // where each pause is cut: 0 its start, 1 its end
    std::optional<std::int64_t> pieces; // the count wanted, as equal as the pauses allow; none: all
    CutPoint minPieceLength;            // no piece is cut shorter
    bool trimSilence = false;           // drop the pauses a piece begins or ends in
};

// The pieces of the file between start and end (none: the end of the audio), cut in its pauses,
// as sample numbers of the gapless timeline. Throws UsageError for a count below 1 or a position
// outside 0..1, NoPauseToSplitAt, and what FindSilences throws.
std::vector<Piece> PiecesAtPauses(const std::string& file, CutPoint start,
                                  std::optional<CutPoint> end, const PauseSplit& split);

// A boundary between two pieces before and after it was moved to a pause; samples of the file's
// gapless timeline. The boundary is the start of pieces[piece].
struct SnappedBoundary {
    std::size_t piece = 0;
    std::int64_t from = 0;
    std::int64_t to = 0;

    bool Moved() const { return from != to; }
};

struct SnappedPieces {
    std::vector<Piece> pieces;
    std::int32_t sampleRate = 0;
    std::vector<SnappedBoundary> boundaries; // every boundary, moved or not
};

// Moves each boundary between the pieces (of a list, a fixed length or a cue sheet) to the
// cutting place of the nearest pause of the file no more than window away, or leaves it. The
// first piece's start and the last one's end stay; a boundary never passes halfway to its
// neighbour, so every piece keeps at least a sample. A file without pauses changes nothing.
// Throws UsageError for a negative window or position outside 0..1, and what FindSilences
// throws.
SnappedPieces SnapPieces(const std::vector<Piece>& pieces, const std::string& file, CutPoint window,
                         const SilenceOptions& silence = {}, double position = 0.5);

} // namespace snipora
