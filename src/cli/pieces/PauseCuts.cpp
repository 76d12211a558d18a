#include "cli/pieces/PauseCuts.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>

namespace snipora {

std::int64_t CuttingPlace(const Pause& pause, double position) {
    const double share = std::clamp(position, 0.0, 1.0);
    return pause.startSample +
           std::llround(share * static_cast<double>(pause.endSample - pause.startSample));
}

std::vector<std::int64_t> ChoosePauseCuts(const std::vector<Pause>& pauses, std::int64_t start,
                                          std::int64_t end, const PauseCutChoice& choice) {
    std::vector<Pause> inside;
    for (const Pause& pause : pauses)
        if (pause.startSample > start && pause.endSample < end)
            inside.push_back(pause);
    std::stable_sort(inside.begin(), inside.end(),
                     [](const Pause& a, const Pause& b) { return a.Length() > b.Length(); });
    const std::int64_t wanted = choice.pieces ? std::max<std::int64_t>(*choice.pieces - 1, 0)
                                              : std::numeric_limits<std::int64_t>::max();
    std::set<std::int64_t> cuts;
    for (const Pause& pause : inside) {
        if (static_cast<std::int64_t>(cuts.size()) >= wanted)
            break;
        const std::int64_t place = CuttingPlace(pause, choice.position);
        const auto next = cuts.upper_bound(place);
        const std::int64_t after = next == cuts.end() ? end : *next;
        const std::int64_t before = next == cuts.begin() ? start : *std::prev(next);
        if (place - before >= choice.minPieceSamples && after - place >= choice.minPieceSamples)
            cuts.insert(place);
    }
    return {cuts.begin(), cuts.end()};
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
