#include "cli/pieces/PauseCuts.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

namespace snipora {

std::int64_t CuttingPlace(const Pause& pause, double position) {
    const double share = std::clamp(position, 0.0, 1.0);
    return pause.startSample +
           std::llround(share * static_cast<double>(pause.endSample - pause.startSample));
}

namespace {

// Each cut may choose among this many places nearest to where it would fall in equal pieces;
// enough to step round a bunch of short pauses, and the search stays small for a long book.
constexpr std::size_t PlacesPerCut = 48;

// Cutting places inside the range, in order, no place twice.
std::vector<std::int64_t> PlacesInside(const std::vector<Pause>& pauses, std::int64_t start,
                                       std::int64_t end, double position) {
    std::vector<std::int64_t> places;
    for (const Pause& pause : pauses)
        if (pause.startSample > start && pause.endSample < end)
            places.push_back(CuttingPlace(pause, position));
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

// The most cuts that leave no piece shorter than minPiece: each cut as early as it may be.
std::vector<std::int64_t> MostCuts(const std::vector<std::int64_t>& places, std::int64_t start,
                                   std::int64_t end, std::int64_t minPiece) {
    std::vector<std::int64_t> cuts;
    std::int64_t before = start;
    for (const std::int64_t place : places) {
        if (place - before >= minPiece && end - place >= minPiece) {
            cuts.push_back(place);
            before = place;
        }
    }
    return cuts;
}

// The count cuts, among the places, whose pieces come closest to equal length (the least sum
// of squared differences from the mean), none shorter than minPiece; none when the places near
// the equal division cannot give them.
std::vector<std::int64_t> BalancedCuts(const std::vector<std::int64_t>& places, std::int64_t start,
                                       std::int64_t end, std::size_t count, std::int64_t minPiece) {
    const double mean = static_cast<double>(end - start) / static_cast<double>(count + 1);
    const auto cost = [mean](std::int64_t from, std::int64_t to) {
        const double off = static_cast<double>(to - from) - mean;
        return off * off;
    };
    // For each cut, the indexes of the places it may take.
    std::vector<std::vector<std::size_t>> choices(count);
    for (std::size_t k = 0; k < count; ++k) {
        const double target = static_cast<double>(start) + mean * static_cast<double>(k + 1);
        const auto at =
            std::lower_bound(places.begin(), places.end(), static_cast<std::int64_t>(target));
        std::size_t low = static_cast<std::size_t>(at - places.begin());
        std::size_t high = low;
        while (high - low < PlacesPerCut && (low > 0 || high < places.size())) {
            const bool takeLow = high == places.size() ||
                                 (low > 0 && target - static_cast<double>(places[low - 1]) <=
                                                 static_cast<double>(places[high]) - target);
            takeLow ? --low : ++high;
        }
        for (std::size_t i = low; i < high; ++i)
            choices[k].push_back(i);
    }
    constexpr double Impossible = std::numeric_limits<double>::infinity();
    // best[k][c]: the least cost of the pieces up to cut k at choices[k][c]; from: the choice
    // of cut k - 1 it came from.
    std::vector<std::vector<double>> best(count);
    std::vector<std::vector<std::size_t>> from(count);
    for (std::size_t k = 0; k < count; ++k) {
        best[k].assign(choices[k].size(), Impossible);
        from[k].assign(choices[k].size(), 0);
        for (std::size_t c = 0; c < choices[k].size(); ++c) {
            const std::int64_t place = places[choices[k][c]];
            if (k == 0) {
                if (place - start >= minPiece)
                    best[k][c] = cost(start, place);
                continue;
            }
            for (std::size_t p = 0; p < choices[k - 1].size(); ++p) {
                const std::int64_t before = places[choices[k - 1][p]];
                if (best[k - 1][p] == Impossible || place - before < minPiece)
                    continue;
                const double total = best[k - 1][p] + cost(before, place);
                if (total < best[k][c]) {
                    best[k][c] = total;
                    from[k][c] = p;
                }
            }
        }
    }
    std::optional<std::size_t> last;
    double lowest = Impossible;
    for (std::size_t c = 0; c < choices[count - 1].size(); ++c) {
        const std::int64_t place = places[choices[count - 1][c]];
        if (best[count - 1][c] == Impossible || end - place < minPiece)
            continue;
        const double total = best[count - 1][c] + cost(place, end);
        if (total < lowest) {
            lowest = total;
            last = c;
        }
    }
    if (!last)
        return {};
    std::vector<std::int64_t> cuts(count);
    std::size_t c = *last;
    for (std::size_t k = count; k-- > 0;) {
        cuts[k] = places[choices[k][c]];
        c = from[k][c];
    }
    return cuts;
}

} // namespace

std::vector<std::int64_t> ChoosePauseCuts(const std::vector<Pause>& pauses, std::int64_t start,
                                          std::int64_t end, const PauseCutChoice& choice) {
    const std::vector<std::int64_t> places = PlacesInside(pauses, start, end, choice.position);
    if (!choice.pieces && choice.minPieceSamples <= 0)
        return places;
    const std::vector<std::int64_t> most = MostCuts(places, start, end, choice.minPieceSamples);
    const std::size_t count =
        choice.pieces
            ? std::min(most.size(),
                       static_cast<std::size_t>(std::max<std::int64_t>(*choice.pieces - 1, 0)))
            : most.size();
    if (count == 0)
        return {};
    std::vector<std::int64_t> balanced =
        BalancedCuts(places, start, end, count, choice.minPieceSamples);
    if (balanced.empty() && count == most.size())
        return most;
    if (balanced.empty()) // the places near the equal division are too crowded to choose from
        return std::vector<std::int64_t>(most.begin(),
                                         most.begin() + static_cast<std::ptrdiff_t>(count));
    return balanced;
}

std::vector<std::int64_t> SnapToPauses(const std::vector<std::int64_t>& points,
                                       const std::vector<Pause>& pauses, std::int64_t window,
                                       double position) {
    const auto midpoint = [](std::int64_t a, std::int64_t b) { return a + (b - a) / 2; };
    std::vector<std::int64_t> moved;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::int64_t point = points[i];
        // Each point owns the places after the midpoint to the one before it, up to the
        // midpoint to the one after it.
        const std::int64_t after =
            i == 0 ? std::numeric_limits<std::int64_t>::min() : midpoint(points[i - 1], point);
        const std::int64_t upTo = i + 1 == points.size() ? std::numeric_limits<std::int64_t>::max()
                                                         : midpoint(point, points[i + 1]);
        std::int64_t best = point;
        std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
        for (const Pause& pause : pauses) {
            const std::int64_t place = CuttingPlace(pause, position);
            const std::int64_t distance = place > point ? place - point : point - place;
            if (place > after && place <= upTo && distance <= window && distance < bestDistance) {
                best = place;
                bestDistance = distance;
            }
        }
        moved.push_back(best);
    }
    return moved;
}

std::optional<SampleSpan> TrimSilence(SampleSpan span, const std::vector<Pause>& pauses) {
    for (const Pause& pause : pauses) {
        if (pause.startSample <= span.start && span.start < pause.endSample)
            span.start = pause.endSample;
        if (pause.startSample < span.end && span.end <= pause.endSample)
            span.end = pause.startSample;
    }
    if (span.end <= span.start)
        return std::nullopt;
    return span;
}

} // namespace snipora
