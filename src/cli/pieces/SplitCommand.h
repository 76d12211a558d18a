#pragma once

#include "cli/common/CommandLine.h"

#include "cli/pieces/PieceList.h"

#include <ostream>
#include <string>
#include <vector>

namespace snipora {

// Writes the pieces of every input, each input's pieces appearing together or not at all, and
// a summary per input on out; or lists them (--dry-run). Every input's pieces and names are
// checked before the first byte is written: a bad time, cue sheet or name throws UsageError.
// Returns the exit status; written, when given, gets the names of the pieces written.
int SplitInputs(const CommandLine& line, std::ostream& out, std::ostream& err,
                std::vector<std::string>* written = nullptr);

// The pieces a split of input would write, before anything is written, and the audio they
// share out. Throws UsageError as SplitInputs does; returns the exit status, having said why on
// err when the input cannot be split.
struct ChosenPieces {
    std::vector<Piece> pieces;
    AudioLength audio;
};
int ChooseSplitPieces(const CommandLine& line, const std::string& input, ChosenPieces& chosen,
                      std::ostream& err);

} // namespace snipora
