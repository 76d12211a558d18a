/*
 * Turns a name template into the paths the pieces are written to, and checks those paths before
 * any audio is written. The NameTemplate constructor parses the template once into literal text
 * and field parts. Fill renders one piece's name, cleaning each field so it adds no folder and no
 * leading dot or dash. PiecePaths puts each filled name in the output folder and refuses
 * duplicates, over-long parts, the input itself and taken names. MakeFoldersFor then creates the
 * folders, and RefuseNamesSharedByInputs compares the paths of several inputs by folder identity
 * rather than by spelling.
 */
#include "cli/pieces/PieceNames.h"

#include "base/AsciiText.h"
#include "base/FileFailure.h"
#include "cli/common/UsageError.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

namespace snipora {
namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// What a field brings into a name: no folder of its own, and for safe names nothing some
// common file system refuses.
std::string FieldText(std::string text, bool safeNames) {
    // Example: with safeNames, "AC/DC: Live?" becomes "AC_DC_ Live_"; without it, only the slash
    // goes, giving "AC_DC: Live?".
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\0')
            c = '_';
        else if (safeNames && (std::string_view(":?*\"<>|\\").find(c) != std::string_view::npos ||
                               byte < 0x20 || byte == 0x7F))
            c = '_';
    }
    return text;
}

// The template's own text is the user's: folders stay, but safe names may not hold the rest.
std::string LiteralText(std::string text, bool safeNames) {
    // Each character other than '/' goes through FieldText on its own, so a literal '/' survives
    // as a folder separator, while a NUL, or for safe names a refused character, becomes '_'.
    for (char& c : text)
        if (c != '/')
            c = FieldText(std::string(1, c), safeNames)[0];
    return text;
}

// A part of a path: a folder of nothing is left out, and one of dots alone (".", "..") would
// lead out of where it lies. A part that starts with '.' would be hidden, one that starts with
// '-' taken for an option by the commands a script hands the pieces to.
std::string PathOf(std::string_view filled) {
    std::string path;
    // Walks the parts between slashes. Example: "a//..x/../-b" gives "a", "" (dropped), "..x"
    // ("_..x", since it starts with a dot), ".." ("__") and "-b" ("_-b"), so the result is
    // "a/_..x/__/_-b". Leading and trailing slashes vanish because they only make empty parts.
    while (!filled.empty()) {
        const std::size_t slash = filled.find('/');
        std::string part(filled.substr(0, slash));
        // With no slash left, the whole rest is consumed, which ends the loop.
        filled.remove_prefix(slash == std::string_view::npos ? filled.size() : slash + 1);
        if (part.empty())
            continue;
        if (part.find_first_not_of('.') == std::string::npos)
            part.assign(part.size(), '_');
        else if (part.starts_with('.') || part.starts_with('-'))
            part.insert(0, 1, '_');
        path += (path.empty() ? "" : "/") + part;
    }
    return path;
}

std::string TimeInName(std::int64_t sample, std::int32_t rate) {
    // Milliseconds are truncated. Example: 161472150 samples at 44100 Hz are 3661500 ms, printed
    // as "1-01-01.500". A rate of zero or less gives "0-00-00.000".
    const std::int64_t ms = rate > 0 ? sample * 1000 / rate : 0;
    char text[48];
    // Hours are not padded, so a time of 100 hours or more keeps all its digits.
    std::snprintf(text, sizeof text, "%lld-%02lld-%02lld.%03lld",
                  static_cast<long long>(ms / 3600000), static_cast<long long>(ms / 60000 % 60),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return text;
}

bool EndsInMp3(std::string_view text) {
    // Case does not matter, so ".MP3" counts too. A text of exactly ".mp3" also counts.
    return text.size() >= 4 && EqualIgnoringAsciiCase(text.substr(text.size() - 4), ".mp3");
}

std::string Padded(std::size_t number, std::size_t count) {
    std::string digits = std::to_string(number);
    const std::size_t width = std::to_string(count).size();
    // The width is the digit count of `count`. Example: number 7 of 120 gives "007", and a number
    // wider than the width is never cut.
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // The trailing slash is kept so the result can be put straight in front of a file name:
    // "a/b/x.mp3" gives "a/b/", "/x" gives "/", and a bare name gives "".
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    // Identity by device and inode, so two spellings or hard links of one file match, as does a
    // symbolic link when the stat came from following it.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A name in its folder, the folder taken as a file: "a/x", "a/./x", "/abs/a/x" and a link to
// the folder all give one key. Folders the pieces will make are not there yet: the nearest one
// that is stands for them, with the rest of the path.
struct NameInFolder {
    // Device and inode of the nearest folder that exists. Both are 0 when no folder could be
    // found, and `name` then holds the whole path as given.
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;
    // The defaulted comparison lets the struct key a std::map, ordered by device, then inode, then
    // name.
    auto operator<=>(const NameInFolder&) const = default;
};

// Example: for "out/new/a.mp3" where "out" exists but "new" does not, stat("out/new") fails,
// `below` becomes "new/a.mp3" and the key is out's device and inode with that name. A path with no
// folder stats ".". Reaching the empty path or the root without success returns zeros, so such
// paths compare by spelling alone.
NameInFolder NameInFolderOf(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::filesystem::path below = std::filesystem::path(path).filename();
    for (;;) {
        struct stat st {};
        if (::stat(folder.empty() ? "." : folder.c_str(), &st) == 0)
            return {st.st_dev, st.st_ino, below.lexically_normal().string()};
        if (folder.empty() || folder == folder.parent_path())
            return {0, 0, path};
        below = folder.filename() / below;
        folder = folder.parent_path();
    }
}

} // namespace

NameTemplate::NameTemplate(std::string_view text, bool safeNames) : safeNames(safeNames) {
    // std::less<> lets find take the string_view key without building a string.
    static const std::map<std::string, Field, std::less<>> fields{
        {"n", Field::Number},    {"track", Field::Track},
        {"title", Field::Title}, {"performer", Field::Performer},
        {"album", Field::Album}, {"date", Field::Date},
        {"stem", Field::Stem},   {"start", Field::Start},
        {"end", Field::End}};
    const std::string_view whole = text;
    if (text.starts_with('/'))
        throw UsageError("name template " + Quoted(whole) +
                         " starts with '/': its folders lie inside --out-dir");
    // These checks run on the whole template before ".mp3" is cut or fields are parsed, so each
    // error quotes the template as given. Empty parts such as those of "a//b" pass here; PathOf
    // drops them later.
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part == "." || part == "..")
            throw UsageError("name template " + Quoted(whole) + " has a folder " + Quoted(part) +
                             ": its folders lie inside --out-dir");
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
    }
    // Fill appends ".mp3" after PathOf has cleaned the name, so the ending never passes through
    // that cleaning.
    endsInMp3 = EndsInMp3(text);
    if (endsInMp3)
        text.remove_suffix(4);
    while (!text.empty()) {
        const std::size_t open = text.find('{');
        // Everything before the next '{', or the whole rest when there is none, becomes one Text
        // part. Example: "{n} - {title}" parses to Number, Text " - ", Title.
        if (open != 0) {
            parts.push_back({Field::Text, std::string(text.substr(0, open))});
            text.remove_prefix(open == std::string_view::npos ? text.size() : open);
            continue;
        }
        // The first '}' closes the field, so "{a{b}" looks up the key "a{b" and is refused as
        // unknown. A '}' with no '{' before it stays as text.
        const std::size_t close = text.find('}');
        if (close == std::string_view::npos)
            throw UsageError("name template " + Quoted(whole) + " has a '{' without '}'");
        const std::string_view key = text.substr(1, close - 1);
        const auto found = fields.find(key);
        if (found == fields.end())
            throw UsageError("unknown field {" + std::string(key) + "} in name template " +
                             Quoted(whole) +
                             " (known: {n} {track} {title} {performer} {album} {date} {stem} "
                             "{start} {end})");
        parts.push_back({found->second, {}});
        text.remove_prefix(close + 1);
    }
}

NameTemplate NameTemplate::Default(const std::vector<Piece>& pieces, bool safeNames) {
    // A single piece without a title chooses the stem form, so no name falls back to the bare
    // number with a dangling " - ".
    for (const Piece& piece : pieces) {
        if (piece.tags.title.empty())
            return NameTemplate("{stem} {n}", safeNames);
    }
    return NameTemplate("{n} - {title}", safeNames);
}

std::string NameTemplate::Fill(std::size_t number, std::size_t count, const Piece& piece,
                               std::string_view stem, AudioLength audio) const {
    const PieceTags& tags = piece.tags;
    std::string name;
    for (const Part& part : parts) {
        switch (part.field) {
        // Literal text is cleaned on each fill rather than at parse time, with the safeNames
        // chosen when the template was built.
        case Field::Text:
            name += LiteralText(part.text, safeNames);
            continue;
        case Field::Number:
            name += Padded(number, count);
            continue;
        case Field::Track:
            // A count of 10 pads to at least two digits: track 3 gives "03", track 123 stays
            // "123". A track of 0 means none, and the piece number stands in for it.
            name += Padded(piece.track > 0 ? static_cast<std::size_t>(piece.track) : number, 10);
            continue;
        case Field::Start:
            name += TimeInName(piece.start.ToSample(audio.rate), audio.rate);
            continue;
        case Field::End:
            // With no end, the piece runs to the audio's last sample. With the default AudioLength
            // of 0 samples, this shows as zero.
            name +=
                TimeInName(piece.end ? piece.end->ToSample(audio.rate) : audio.samples, audio.rate);
            continue;
        case Field::Title:
            name += FieldText(tags.title, safeNames);
            continue;
        case Field::Performer:
            name += FieldText(tags.performer, safeNames);
            continue;
        case Field::Album:
            name += FieldText(tags.album, safeNames);
            continue;
        case Field::Date:
            name += FieldText(tags.date, safeNames);
            continue;
        case Field::Stem:
            name += FieldText(std::string(stem), safeNames);
            continue;
        }
    }
    // A name of nothing would be the hidden ".mp3".
    const std::string path = PathOf(name);
    // Example: template "{title}" with an empty title for piece 2 of 12 gives "02.mp3".
    return (path.empty() ? Padded(number, count) : path) + ".mp3";
}

std::string InputStem(std::string_view inputPath) {
    const std::size_t slash = inputPath.rfind('/');
    std::string_view name =
        slash == std::string_view::npos ? inputPath : inputPath.substr(slash + 1);
    // The "> 4" keeps a file named just ".mp3" as its own stem instead of leaving it empty.
    if (name.size() > 4 && EqualIgnoringAsciiCase(name.substr(name.size() - 4), ".mp3"))
        name.remove_suffix(4);
    return std::string(name);
}

std::vector<std::string> PiecePaths(const NameTemplate& name, const std::vector<Piece>& pieces,
                                    const std::string& inputPath, const std::string& outDir,
                                    TakenNames takenNames, AudioLength audio,
                                    std::vector<bool>* marked) {
    // With no outDir, the pieces go beside the input. For an input with no folder that is "", so
    // the paths are relative to the working directory.
    const std::string folder =
        outDir.empty() ? FolderOf(inputPath) : (outDir.ends_with('/') ? outDir : outDir + "/");
    const std::string stem = InputStem(inputPath);
    struct stat input {};
    // The input is examined once. If that fails, the check against replacing the input is skipped.
    const bool inputKnown = ::stat(inputPath.c_str(), &input) == 0;
    // `taken` maps each name to the first piece that got it, so the error can name both pieces.
    // `files` does the same for the device and inode of names that already exist.
    std::map<std::string, std::size_t> taken;
    std::map<std::pair<dev_t, ino_t>, std::size_t> files;
    std::vector<std::string> paths;
    if (marked != nullptr)
        marked->assign(pieces.size(), false);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string fileName = name.Fill(i + 1, pieces.size(), pieces[i], stem, audio);
        const std::string piece = "piece " + std::to_string(i + 1);
        // Only each part between slashes is held to NAME_MAX bytes.
        for (std::string_view part = fileName; !part.empty();) {
            const std::size_t slash = part.find('/');
            if (part.substr(0, slash).size() > NAME_MAX)
                throw UsageError("the name of " + piece + " is longer than " +
                                 std::to_string(NAME_MAX) + " bytes: " + Quoted(fileName));
            part.remove_prefix(slash == std::string_view::npos ? part.size() : slash + 1);
        }
        // Duplicates are found by their spelling after Fill.
        const auto [earlier, isNew] = taken.emplace(fileName, i + 1);
        if (!isNew)
            throw UsageError(piece + " and piece " + std::to_string(earlier->second) +
                             " would both be named " + Quoted(fileName) +
                             "; give a --name with {n}");
        const std::string path = folder + fileName;
        struct stat existing {};
        // lstat is used, so a link whose target is missing still counts as a taken name; stat then
        // follows the link to learn what it points at. The input check comes before the TakenNames
        // rule, so neither --replace nor a dry run can pass it.
        if (::lstat(path.c_str(), &existing) == 0) {
            struct stat target {};
            const bool resolves = ::stat(path.c_str(), &target) == 0;
            if (resolves && inputKnown && SameFile(target, input))
                throw UsageError(piece + " would replace the input " + Quoted(path));
            if (takenNames == TakenNames::Refuse)
                throw UsageError(Quoted(path) + " already exists (" + piece +
                                 "); --replace replaces it");
            // Both Replace and Mark reach this point, and either one sets the flag when `marked`
            // is given.
            if (marked != nullptr)
                (*marked)[i] = true;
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

void MakeFoldersFor(const std::vector<std::string>& paths) {
    std::set<std::string> made;
    for (const std::string& path : paths) {
        const std::string folder = FolderOf(path);
        // Each folder path is walked once, however many pieces lie in it.
        if (folder.empty() || made.contains(folder))
            continue;
        // Each folder from the top down, so parents come first; one that exists is fine.
        for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
             slash = folder.find('/', slash + 1)) {
            const std::string part = folder.substr(0, slash);
            if (made.contains(part))
                continue;
            // EEXIST is accepted, and the stat that follows, which follows links, turns a
            // non-folder in the way into ENOTDIR.
            if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
                throw WriteError(errno, part);
            struct stat info {};
            if (::stat(part.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
                throw WriteError(ENOTDIR, part);
            made.insert(part);
        }
        made.insert(folder);
    }
}

void RefuseNamesSharedByInputs(const std::vector<std::string>& inputs,
                               const std::vector<std::vector<std::string>>& paths) {
    std::map<NameInFolder, std::size_t> owner;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        for (const std::string& path : paths[i]) {
            // A key shared within one input's own paths is let through, since PiecePaths already
            // compares those. Example: "out/x.mp3" and "./out/x.mp3" from two inputs give one key
            // and are refused.
            const auto [earlier, isNew] = owner.emplace(NameInFolderOf(path), i);
            if (!isNew && earlier->second != i)
                throw UsageError(Quoted(path) + " would be written for both " +
                                 Quoted(inputs[earlier->second]) + " and " + Quoted(inputs[i]) +
                                 "; give a --name with {stem}");
        }
    }
}

} // namespace snipora
