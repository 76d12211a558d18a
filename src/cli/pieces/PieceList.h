#pragma once

#include "cli/pieces/CueSheet.h"
#include "engine/ExactCut.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snipora {

// What a piece's tag says besides the source's own frames; empty where nothing is given.
struct PieceTags {
    std::string title;
    std::string performer; // TPE1
    std::string songwriter;
    std::string album;
    std::string date;
    std::string genre;
};

// One piece of a split: from start to the next piece's start, the last to the end of the audio.
struct Piece {
    CutPoint start;
    std::optional<CutPoint> end; // none: to the end of the audio
    PieceTags tags;
    int track = 0; // the cue sheet's number for it; 0 when it has none
};

// The audio to split, on its gapless timeline.
struct AudioLength {
    std::int64_t samples = 0;
    std::int32_t rate = 44100;
};

// Where a track's pregap (INDEX 00 to INDEX 01) goes: to the end of the piece before, as a CD
// player plays it, or to the start of its own piece.
enum class PregapGoes { ToTrackBefore, ToOwnTrack };

// Each function throws UsageError naming the bad time or count, before anything is written:
// a time out of order or past the end, or a piece that would hold no sample.

// "--split-at T1,T2,..." or "--split-at @FILE": each time, in the forms ParseTimeArg reads, a
// boundary between pieces. A refusal of a time from a file names the file and line.
std::vector<Piece> PiecesAt(std::string_view times, AudioLength audio);

// "--split-every T": pieces of length T, the last one holding the rest.
std::vector<Piece> PiecesEvery(std::string_view length, AudioLength audio);
// "--split-parts N": N pieces whose lengths differ by one sample at most.
std::vector<Piece> PiecesInParts(std::string_view count, AudioLength audio);
// A piece per track, its tags from the track and the disc. The audio before the first track
// goes to the first piece, so no sample of the source is lost. Times past the end or out of
// order throw CueSheetError with the track's line.
std::vector<Piece> PiecesOfCue(const CueSheet& sheet, AudioLength audio, PregapGoes pregap);

} // namespace snipora
