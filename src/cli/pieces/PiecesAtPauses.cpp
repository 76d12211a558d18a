/*
 * Builds pieces from the pauses FindSilences reports. PiecesAtPauses cuts a range at chosen
 * pauses, and SnapPieces moves given boundaries onto nearby pauses. Both check the cut position
 * first, then scan the file, and give starts and ends as CutPoints in sample numbers at the scan's
 * rate.
 */
#include "cli/pieces/PiecesAtPauses.h"

#include "cli/common/UsageError.h"
#include "cli/pieces/PauseCuts.h"
#include "cli/pieces/SilenceReport.h"
#include "decode/SilenceFinder.h"

namespace snipora {
namespace {

void RequirePosition(double position) {
    // Written as a negated range test, so NaN is refused as well.
    if (!(position >= 0.0 && position <= 1.0))
        throw UsageError("where to cut in a pause must lie from 0 (its start) to 1 (its end)");
}

Piece SamplePiece(std::int64_t start, std::optional<std::int64_t> end) {
    Piece piece;
    piece.start = {start, true};
    if (end)
        piece.end = CutPoint{*end, true};
    return piece;
}

} // namespace

std::vector<Piece> PiecesAtPauses(const std::string& file, CutPoint start,
                                  std::optional<CutPoint> end, const PauseSplit& split) {
    RequirePosition(split.position);
    // A count of none means every pause that may be cut.
    if (split.pieces && *split.pieces < 1)
        throw UsageError("the number of pieces must be 1 or more");
    const SilenceScan scan = FindSilences(file, start, end, split.silence);
    if (scan.pauses.empty())
        throw NoPauseToSplitAt("no pause " + PauseCriteria(split.silence));

    PauseCutChoice choice;
    choice.position = split.position;
    choice.pieces = split.pieces;
    // The minimum length can only be turned into samples after the scan, which gives the rate.
    choice.minPieceSamples = split.minPieceLength.ToSample(scan.sampleRate);
    const std::vector<std::int64_t> cuts =
        ChoosePauseCuts(scan.pauses, scan.startSample, scan.endSample, choice);
    // A count of 1 may rightly leave no cut, which makes one piece of the whole range.
    if (cuts.empty() && split.pieces != 1)
        throw NoPauseToSplitAt(std::to_string(scan.pauses.size()) + " pause(s) " +
                               PauseCriteria(split.silence) +
                               ", but none to cut at: each touches an end of the range or would "
                               "leave a piece shorter than the minimum");

    // n cuts give n+1 pieces. Example: start 0, cuts 1000 and 5000, end 9000 give [0,1000),
    // [1000,5000) and [5000,9000).
    std::vector<std::int64_t> bounds{scan.startSample};
    bounds.insert(bounds.end(), cuts.begin(), cuts.end());
    bounds.push_back(scan.endSample);
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        SampleSpan span{bounds[i], bounds[i + 1]};
        if (split.trimSilence) {
            const std::optional<SampleSpan> trimmed = TrimSilence(span, scan.pauses);
            // A span that is silence alone is dropped, so trimming can leave fewer pieces than
            // there are cuts plus one.
            if (!trimmed)
                continue;
            span = *trimmed;
        }
        // Up to the end of the audio the last piece keeps the stream's own end.
        const bool toAudioEnd = !end && span.end == scan.endSample;
        pieces.push_back(SamplePiece(
            span.start, toAudioEnd ? std::nullopt : std::optional<std::int64_t>(span.end)));
    }
    // This is reached only when trimming dropped every span.
    if (pieces.empty())
        throw NoPauseToSplitAt("the range holds nothing but silence " +
                               PauseCriteria(split.silence));
    return pieces;
}

SnappedPieces SnapPieces(const std::vector<Piece>& pieces, const std::string& file, CutPoint window,
                         const SilenceOptions& silence, double position) {
    RequirePosition(position);
    if (window.value < 0)
        throw UsageError("the window to move split points in cannot be negative");
    // The whole file is scanned, since the boundaries may lie anywhere in it.
    const SilenceScan scan = FindSilences(file, {}, std::nullopt, silence);
    const std::int32_t rate = scan.sampleRate;
    SnappedPieces snapped{pieces, rate, {}};
    if (pieces.size() < 2)
        return snapped;

    // The outer ends take part as fixed neighbours, so no boundary moves onto or past them.
    std::vector<std::int64_t> points;
    for (const Piece& piece : pieces)
        points.push_back(piece.start.ToSample(rate));
    // The last end is the given one, or else the end of the scan.
    points.push_back(pieces.back().end ? pieces.back().end->ToSample(rate) : scan.endSample);
    const std::vector<std::int64_t> moved =
        SnapToPauses(points, scan.pauses, window.ToSample(rate), position);

    // points[0] and the last point are the outer ends, so only indexes 1 to size-1 are boundaries
    // to record.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        snapped.boundaries.push_back({i, points[i], moved[i]});
        if (moved[i] == points[i])
            continue;
        snapped.pieces[i].start = {moved[i], true};
        std::optional<CutPoint>& endBefore = snapped.pieces[i - 1].end;
        // The end before is moved only when it met the old boundary. Example: piece 1 ends and
        // piece 2 starts at 44100, and the boundary moves to 45000, so both become 45000. An end
        // set apart from the next start stays where it is.
        if (endBefore && endBefore->ToSample(rate) == points[i])
            endBefore = CutPoint{moved[i], true};
    }
    return snapped;
}

} // namespace snipora
