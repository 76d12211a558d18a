#pragma once

#include "cli/pieces/PieceList.h"

#include <string>
#include <string_view>
#include <vector>

namespace snipora {

// "--name TEMPLATE": text with the fields {n} (the piece number, zero-padded to the width of
// the count), {track} (the cue sheet's track number, else the piece number, two digits at
// least), {title}, {performer}, {album}, {date}, {stem} (the input's name without ".mp3"),
// {start} and {end} (the piece's times as "H-MM-SS.mmm", which every file system takes).
// A '/' of the template's own text makes a folder inside the one the pieces go to; ".mp3" is
// put behind the name unless the template ends in it.
class NameTemplate {
public:
    // Throws UsageError for an unknown field, an unclosed '{', or a folder that would lead out
    // of the pieces' folder (a leading '/', a "." or ".." part). safeNames: the characters some
    // common file system refuses (: ? * " < > | \ and control characters) become '_'.
    explicit NameTemplate(std::string_view text, bool safeNames = false);
    // "{n} - {title}" when every piece has a title, else "{stem} {n}": readable, and distinct
    // because both hold the number.
    static NameTemplate Default(const std::vector<Piece>& pieces, bool safeNames = false);

    // The path of piece `number` (1-based) of `count`, relative to the pieces' folder. A '/' or
    // NUL a field brings in becomes '_', a part of nothing but dots '_' for each, and an empty
    // folder is left out, so no field leads out of the pieces' folder. A part that starts with
    // '.' or '-' gets a '_' in front, and a name of nothing is the piece's number.
    std::string Fill(std::size_t number, std::size_t count, const Piece& piece,
                     std::string_view stem, AudioLength audio = {}) const;

private:
    enum class Field { Text, Number, Track, Title, Performer, Album, Date, Stem, Start, End };
    struct Part {
        Field field;
        std::string text;
    };
    std::vector<Part> parts;
    bool safeNames = false;
    bool endsInMp3 = false;
};

// The input's name without its folder and without a ".mp3" ending in any case.
std::string InputStem(std::string_view inputPath);

// What becomes of a name that is already taken: refused, replaced (--replace), or marked in
// `taken` for a dry run to show.
enum class TakenNames { Refuse, Replace, Mark };

// The paths the pieces are written to: in outDir, or beside the input when outDir is empty.
// Throws UsageError, before anything is written, when two pieces get the same name, a name is
// too long for a file name, a name is already taken (as `taken` says), or a piece would replace
// the input itself. For TakenNames::Mark, marked[i] tells whether piece i's name is taken.
std::vector<std::string> PiecePaths(const NameTemplate& name, const std::vector<Piece>& pieces,
                                    const std::string& inputPath, const std::string& outDir,
                                    TakenNames taken, AudioLength audio = {},
                                    std::vector<bool>* marked = nullptr);

// Makes the folders the paths lie in, with their parents, where they are missing. Throws
// WriteError naming the folder that cannot be made.
void MakeFoldersFor(const std::vector<std::string>& paths);

// Several inputs in one run: throws UsageError when a file would be written for two of them,
// however its folder is spelled. paths[i] are the piece paths of inputs[i].
void RefuseNamesSharedByInputs(const std::vector<std::string>& inputs,
                               const std::vector<std::vector<std::string>>& paths);

} // namespace snipora
