#pragma once

#include "cli/common/SplitOptions.h"
#include "cli/pieces/CueSheet.h"
#include "cli/pieces/Id3v2Render.h"
#include "cli/pieces/PiecesAtPauses.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace snipora {

// What a split takes from libraries that a split without cue sheets, pauses or ID3v2 tags does
// without, so that snipora-cut carries out such a split itself, on the C library alone, and
// snipora-cut-pieces, which loads them, gives the rest.
struct SplitLibraries {
    // libcue: the sheet an input is split by (--cue, --cue-beside); raises UsageError.
    std::function<CueSheet(const SplitOptions& options, const std::string& input)> cueSheet;
    // libmpg123: pieces at the pauses (--split-silence), boundaries moved to them (--snap).
    std::function<std::vector<Piece>(const std::string& input, const PauseSplit& split)>
        piecesAtPauses;
    std::function<SnappedPieces(const std::vector<Piece>& pieces, const std::string& input,
                                CutPoint window, const SilenceOptions& silence, double position)>
        snapPieces;
    // TagLib: a piece's ID3v2 tag.
    std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t> sourceTag,
                                            const PieceTags& tags, TrackNumber track,
                                            Id3v2Version version)>
        renderId3v2;
};

} // namespace snipora
