#pragma once

#include "cli/pieces/PieceList.h"

#include <string>
#include <string_view>
#include <vector>

namespace snipora {

// "--name TEMPLATE": text with the fields {n} (the piece number, zero-padded to the width of
// the count), {title}, {performer}, {album} and {stem} (the input's name without ".mp3").
// The name of each piece is the template filled in, with ".mp3" behind it.
class NameTemplate {
public:
    // Throws UsageError for an unknown field or an unclosed '{'.
    explicit NameTemplate(std::string_view text);
    // "{n} - {title}" when every piece has a title, else "{stem} {n}": readable, and distinct
    // because both hold the number.
    static NameTemplate Default(const std::vector<Piece>& pieces);

    // The file name of piece `number` (1-based) of `count`; a '/' or NUL a field brings in
    // becomes '_'.
    std::string Fill(std::size_t number, std::size_t count, const PieceTags& tags,
                     std::string_view stem) const;

private:
    enum class Field { Text, Number, Title, Performer, Album, Stem };
    struct Part {
        Field field;
        std::string text;
    };
    std::vector<Part> parts;
};

// The input's name without its folder and without a ".mp3" ending in any case.
std::string InputStem(std::string_view inputPath);

// The paths the pieces are written to: in outDir, or beside the input when outDir is empty.
// Throws UsageError, before anything is written, when two pieces get the same name, a name is
// too long for a file name, a name is already taken (unless replaceExisting), or a piece
// would replace the input itself.
std::vector<std::string> PiecePaths(const NameTemplate& name, const std::vector<Piece>& pieces,
                                    const std::string& inputPath, const std::string& outDir,
                                    bool replaceExisting);

// Several inputs in one run: throws UsageError when a file would be written for two of them,
// however its folder is spelled. paths[i] are the piece paths of inputs[i].
void RefuseNamesSharedByInputs(const std::vector<std::string>& inputs,
                               const std::vector<std::vector<std::string>>& paths);

} // namespace snipora
