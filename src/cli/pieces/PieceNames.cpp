#include "cli/pieces/PieceNames.h"

#include "base/AsciiText.h"
#include "cli/common/UsageError.h"

#include <sys/stat.h>

#include <climits>
#include <map>

namespace snipora {
namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string SafeInName(std::string text) {
    for (char& c : text) {
        if (c == '/' || c == '\0')
            c = '_';
    }
    return text;
}

std::string Padded(std::size_t number, std::size_t count) {
    std::string digits = std::to_string(number);
    const std::size_t width = std::to_string(count).size();
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A name in its folder, the folder taken as a file: "a/x", "a/./x", "/abs/a/x" and a link to
// the folder all give one key. A folder that is not there leaves only the spelling.
struct NameInFolder {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;
    auto operator<=>(const NameInFolder&) const = default;
};

NameInFolder NameInFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return {0, 0, path};
    return {st.st_dev, st.st_ino, slash == std::string::npos ? path : path.substr(slash + 1)};
}

} // namespace

NameTemplate::NameTemplate(std::string_view text) {
    static const std::map<std::string, Field, std::less<>> fields{{"n", Field::Number},
                                                                  {"title", Field::Title},
                                                                  {"performer", Field::Performer},
                                                                  {"album", Field::Album},
                                                                  {"stem", Field::Stem}};
    const std::string_view whole = text;
    while (!text.empty()) {
        const std::size_t open = text.find('{');
        if (open != 0) {
            parts.push_back({Field::Text, std::string(text.substr(0, open))});
            text.remove_prefix(open == std::string_view::npos ? text.size() : open);
            continue;
        }
        const std::size_t close = text.find('}');
        if (close == std::string_view::npos)
            throw UsageError("name template " + Quoted(whole) + " has a '{' without '}'");
        const std::string_view key = text.substr(1, close - 1);
        const auto found = fields.find(key);
        if (found == fields.end())
            throw UsageError("unknown field {" + std::string(key) + "} in name template " +
                             Quoted(whole) + " (known: {n} {title} {performer} {album} {stem})");
        parts.push_back({found->second, {}});
        text.remove_prefix(close + 1);
    }
}

NameTemplate NameTemplate::Default(const std::vector<Piece>& pieces) {
    for (const Piece& piece : pieces) {
        if (piece.tags.title.empty())
            return NameTemplate("{stem} {n}");
    }
    return NameTemplate("{n} - {title}");
}

std::string NameTemplate::Fill(std::size_t number, std::size_t count, const PieceTags& tags,
                               std::string_view stem) const {
    std::string name;
    for (const Part& part : parts) {
        switch (part.field) {
        case Field::Text:
            name += part.text;
            break;
        case Field::Number:
            name += Padded(number, count);
            break;
        case Field::Title:
            name += tags.title;
            break;
        case Field::Performer:
            name += tags.performer;
            break;
        case Field::Album:
            name += tags.album;
            break;
        case Field::Stem:
            name += stem;
            break;
        }
    }
    return SafeInName(std::move(name)) + ".mp3";
}

std::string InputStem(std::string_view inputPath) {
    const std::size_t slash = inputPath.rfind('/');
    std::string_view name =
        slash == std::string_view::npos ? inputPath : inputPath.substr(slash + 1);
    if (name.size() > 4 && EqualIgnoringAsciiCase(name.substr(name.size() - 4), ".mp3"))
        name.remove_suffix(4);
    return std::string(name);
}

std::vector<std::string> PiecePaths(const NameTemplate& name, const std::vector<Piece>& pieces,
                                    const std::string& inputPath, const std::string& outDir,
                                    bool replaceExisting) {
    const std::string folder =
        outDir.empty() ? FolderOf(inputPath) : (outDir.ends_with('/') ? outDir : outDir + "/");
    const std::string stem = InputStem(inputPath);
    struct stat input {};
    const bool inputKnown = ::stat(inputPath.c_str(), &input) == 0;
    std::map<std::string, std::size_t> taken;
    std::map<std::pair<dev_t, ino_t>, std::size_t> files;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string fileName = name.Fill(i + 1, pieces.size(), pieces[i].tags, stem);
        const std::string piece = "piece " + std::to_string(i + 1);
        if (fileName.size() > NAME_MAX)
            throw UsageError("the name of " + piece + " is longer than " +
                             std::to_string(NAME_MAX) + " bytes: " + Quoted(fileName));
        const auto [earlier, isNew] = taken.emplace(fileName, i + 1);
        if (!isNew)
            throw UsageError(piece + " and piece " + std::to_string(earlier->second) +
                             " would both be named " + Quoted(fileName) +
                             "; give a --name with {n}");
        const std::string path = folder + fileName;
        struct stat existing {};
        if (::lstat(path.c_str(), &existing) == 0) {
            struct stat target {};
            const bool resolves = ::stat(path.c_str(), &target) == 0;
            if (resolves && inputKnown && SameFile(target, input))
                throw UsageError(piece + " would replace the input " + Quoted(path));
            if (!replaceExisting)
                throw UsageError(Quoted(path) + " already exists (" + piece +
                                 "); --replace replaces it");
            // Two names linked to one file: the second piece would overwrite the first.
            if (resolves) {
                const auto [other, fresh] =
                    files.emplace(std::pair(target.st_dev, target.st_ino), i + 1);
                if (!fresh)
                    throw UsageError(Quoted(path) + " is the same file as the name of piece " +
                                     std::to_string(other->second) + " (" + piece + ")");
            }
        }
        paths.push_back(path);
    }
    return paths;
}

void RefuseNamesSharedByInputs(const std::vector<std::string>& inputs,
                               const std::vector<std::vector<std::string>>& paths) {
    std::map<NameInFolder, std::size_t> owner;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        for (const std::string& path : paths[i]) {
            const auto [earlier, isNew] = owner.emplace(NameInFolderOf(path), i);
            if (!isNew && earlier->second != i)
                throw UsageError(Quoted(path) + " would be written for both " +
                                 Quoted(inputs[earlier->second]) + " and " + Quoted(inputs[i]) +
                                 "; give a --name with {stem}");
        }
    }
}

} // namespace snipora
