#pragma once

#include "base/FileFailure.h"
#include "engine/ClipRequest.h"
#include "engine/ClipResult.h"
#include "engine/SourceFile.h"
#include "engine/StreamLayout.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace snipora {

// A split of one source into pieces: consecutive stretches of its gapless timeline (see
// PieceChoosers), each written as a piece or left out (the pauses a split trims off).
struct PieceSetRequest {
    std::string source;                   // how failures call the source
    std::vector<std::int64_t> boundaries; // between the stretches, in samples, rising
    std::int64_t audioSamples = 0;        // where the last stretch ends
    ClipMode mode = ClipMode::Frames;
    std::vector<std::optional<std::size_t>> pieceOf; // for each stretch: its piece, or none
    std::vector<std::string> paths;                  // for each piece
    // Whether a piece replaces a file that holds its name; otherwise a name that another file
    // takes while the pieces are written fails the set.
    bool replaceExisting = false;
    // The leading tag of piece i, asked for when the piece is written, so that a large one
    // (pictures) is held for one piece at a time.
    std::function<std::vector<std::uint8_t>(std::size_t piece)> leadingTag;
    std::optional<std::array<std::uint8_t, 128>> id3v1; // for every piece
    // Told after each piece is written: how many are, and their audio bytes together.
    std::function<void(std::size_t written, std::int64_t audioBytes)> progress;
};

struct PieceSetResult {
    FileFailure failure;
    // The source cannot give the pieces as asked (failure is NotMp3, RangeRefused, NoAudio or
    // StreamRefused): no piece was kept.
    bool refused = false;
    // For any other failure: one line that says which file and why, e.g.
    // "out/2.mp3: is a folder; give a file name".
    std::string reason;
    std::int64_t audioBytes = 0;      // of every piece written
    std::vector<ClipFigures> figures; // of each stretch written as a piece, by stretch

    explicit operator bool() const { return !failure; }
};

// What a stretch would be, for a dry run: why the source cannot give it, or its figures.
struct StretchOutline {
    FileFailure refused;
    ClipFigures figures;
};

// Writes every piece through one replacement set, so that they appear together or not at all:
// the source is walked once (Frames, InfoFrame) and each piece written as its frames are read.
PieceSetResult MakePieces(SourceFile& source, const StreamLayout& layout,
                          const PieceSetRequest& request);

// Every stretch as MakePieces would choose its frames, nothing written. Throws std::system_error
// when the source cannot be read.
std::vector<StretchOutline> OutlinePieces(SourceFile& source, const StreamLayout& layout,
                                          const std::vector<std::int64_t>& boundaries,
                                          std::int64_t audioSamples, ClipMode mode);

} // namespace snipora
