#pragma once

#include "cli/pieces/PieceList.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace snipora {

enum class Id3v2Version { V3 = 3, V4 = 4 };

// A piece's place in its set, for the track frame "n/N".
struct TrackNumber {
    std::size_t number = 0;
    std::size_t count = 0;
};

// The ID3v2 tag of a piece as bytes, to be written in front of its frames: every frame of the
// source's tag (a picture, lyrics, anything else) with its content unchanged, and the title,
// artist (TPE1), composer, album, date and genre the tags give replacing the source's; the
// track frame "n/N" when a number is given. The source's length (TLEN), seek tables (MLLT,
// ASPI), SEEK frame and the track's loudness (TXXX REPLAYGAIN_TRACK_*, RVA2 but the album's,
// RVAD) are left out: they describe the whole source, not a piece. sourceTag is the
// source's ID3v2 tag as it stands at the start of its file, or empty. Nothing is written anywhere.
std::vector<std::uint8_t> RenderId3v2(std::span<const std::uint8_t> sourceTag,
                                      const PieceTags& tags, TrackNumber track,
                                      Id3v2Version version);

} // namespace snipora
