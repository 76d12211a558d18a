/*
 * Builds the track listing behind --cue-out and --chapters-json and writes it to the files they
 * name. For a split the pieces come from ChooseSplitPieces; otherwise PausePieces measures the
 * input's gapless length and asks PiecesAtPauses for pieces over the whole input. Listing then
 * turns the chosen pieces into listed tracks, finding the frame of each start with FramePlacesAt.
 * Both the cue sheet and the JSON chapters are rendered from that one listing.
 */
#include "cli/pieces/ListsCommand.h"

#include "cli/common/ExitStatus.h"
#include "cli/common/Failure.h"
#include "cli/common/ListsOut.h"
#include "cli/pieces/PiecesAtPauses.h"
#include "cli/pieces/SplitCommand.h"
#include "engine/FramePlaces.h"
#include "engine/GaplessLength.h"
#include "engine/StreamLayout.h"

#include <filesystem>
#include <optional>

namespace snipora {

namespace {

// Gives no pieces in two cases: the input is not MP3, which is reported on err, or it has no pause
// to split at, which is not reported here. The caller exits with ExitFailed either way.
std::optional<ChosenPieces> PausePieces(const CommandLine& line, std::ostream& err) {
    SourceFile source(line.Input);
    const GaplessLength length = MeasureGapless(source, DescribeStream(source));
    if (!length.isMp3) {
        ReportFailure(err, line.Input, "not an MP3 file");
        return std::nullopt;
    }
    PauseSplit split;
    // The threshold and the minimum silence fall back to PauseSplit's own defaults when the line
    // gives none.
    split.silence.thresholdDb = line.ThresholdDb.value_or(split.silence.thresholdDb);
    split.silence.minMs = line.MinSilenceMs.value_or(split.silence.minMs);
    try {
        return ChosenPieces{PiecesAtPauses(line.Input, CutPoint{}, std::nullopt, split),
                            {length.samples, length.rate}};
    } catch (const NoPauseToSplitAt&) {
        return std::nullopt;
    }
}

ListedTracks Listing(const std::string& input, const ChosenPieces& chosen) {
    ListedTracks listing;
    listing.audioFile = std::filesystem::path(input).filename().string();
    listing.rate = chosen.audio.rate;
    listing.endSample = chosen.audio.samples;
    // The listing's title and performer come from the first piece; an empty set leaves them empty.
    if (!chosen.pieces.empty()) {
        listing.title = chosen.pieces.front().tags.album;
        listing.performer = chosen.pieces.front().tags.performer;
    }
    std::vector<std::int64_t> starts;
    for (const Piece& piece : chosen.pieces)
        starts.push_back(piece.start.ToSample(chosen.audio.rate));
    SourceFile source(input);
    const std::vector<FramePlace> places = FramePlacesAt(source, starts);
    for (std::size_t i = 0; i < chosen.pieces.size(); ++i) {
        const Piece& piece = chosen.pieces[i];
        ListedTrack track;
        track.title = piece.tags.title;
        // A track's performer is left empty when it matches the listing's, so a track carries only
        // a performer that differs.
        track.performer = piece.tags.performer == listing.performer ? "" : piece.tags.performer;
        track.startSample = starts[i];
        // places[i] is taken as the frame of starts[i]. The window spans one frame's worth of
        // samples ending at that frame's first sample: with 1152 samples per frame and firstSample
        // 4608 it is 3457 to 4608.
        track.windowFirst = places[i].firstSample - places[i].samplesPerFrame + 1;
        track.windowLast = places[i].firstSample;
        listing.tracks.push_back(std::move(track));
    }
    return listing;
}

} // namespace

int WriteListsOut(const CommandLine& line, std::ostream& err) {
    const bool split = line.What == Command::Split;
    const std::string input = split ? line.Inputs.front() : line.Input;
    std::optional<ChosenPieces> chosen;
    if (split) {
        // emplace gives ChooseSplitPieces an object to fill; on a failing status no list is
        // written.
        chosen.emplace();
        if (const int status = ChooseSplitPieces(line, input, *chosen, err); status != ExitOk)
            return status;
    } else {
        chosen = PausePieces(line, err);
    }
    if (!chosen)
        return ExitFailed;
    const ListedTracks listing = Listing(input, *chosen);
    // Each file is written only when its path is given, and both may be asked for at once.
    if (!line.CueOut.empty())
        WriteListFile(line.CueOut, CueSheetText(listing));
    if (!line.ChaptersJson.empty())
        WriteListFile(line.ChaptersJson, PodcastChaptersJson(listing));
    return ExitOk;
}

} // namespace snipora
