#pragma once

#include "decode/Pause.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace snipora {

// Where pieces are cut at pauses. Every position is a sample of the gapless timeline the pauses
// were found on.

// The sample where a pause is cut: position 0 is its first sample, 1 the first sample after it.
std::int64_t CuttingPlace(const Pause& pause, double position);

struct PauseCutChoice {
    double position = 0.5;
    std::optional<std::int64_t> pieces; // none: as many as the pauses and minPieceSamples allow
    std::int64_t minPieceSamples = 0;
};

// The places, in order, where the range from start to end is cut at its pauses: every pause
// when neither a count nor a minimum length is given. Otherwise as many cuts as the count asks
// and minPieceSamples allows (the most that fit when no count is given), at the pauses that
// make the pieces closest to equal length: a book's ten pieces come out near a tenth each, not
// cut at its ten longest pauses wherever they lie. A pause that touches either end of the
// range is never cut, as that would make a piece of nothing but silence.
std::vector<std::int64_t> ChoosePauseCuts(const std::vector<Pause>& pauses, std::int64_t start,
                                          std::int64_t end, const PauseCutChoice& choice);

// Moves each split point to the cutting place of the nearest pause no more than window away,
// or leaves it where it is. A point never moves halfway to its neighbour or beyond, so the
// points keep their order and no two share a place. points must be in increasing order.
std::vector<std::int64_t> SnapToPauses(const std::vector<std::int64_t>& points,
                                       const std::vector<Pause>& pauses, std::int64_t window,
                                       double position);

// Samples start up to the one before end.
struct SampleSpan {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

// The span without the pauses it begins or ends in; empty when nothing but silence is left.
std::optional<SampleSpan> TrimSilence(SampleSpan span, const std::vector<Pause>& pauses);

} // namespace snipora
