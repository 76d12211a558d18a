#include "cli/common/SplitOptions.h"

#include "cli/common/UsageError.h"

#include <charconv>

namespace snipora {

namespace {

int CodePage(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0 || value > 65535)
        throw UsageError("--codepage: \"" + std::string(text) + "\" is not a code page number");
    return value;
}

} // namespace

bool SetSplitFlag(SplitOptions& options, std::string_view name) {
    bool* flag = name == "--cue-beside"         ? &options.CueBeside
                 : name == "--cue-any-file"     ? &options.CueAnyFile
                 : name == "--pregap-own-track" ? &options.PregapOwnTrack
                 : name == "--replace"          ? &options.Replace
                 : name == "--no-tags"          ? &options.NoTags
                 : name == "--id3v2.3"          ? &options.Id3v23
                 : name == "--dry-run"          ? &options.DryRun
                 : name == "--split-silence"    ? &options.AtPauses
                 : name == "--trim-silence"     ? &options.TrimSilence
                                                : nullptr;
    if (flag == nullptr)
        return false;
    *flag = true;
    return true;
}

bool IsSplitValueOption(std::string_view name) {
    return name == "--split-at" || name == "--split-every" || name == "--split-parts" ||
           name == "--cue" || name == "--codepage" || name == "--out-dir" || name == "--name" ||
           name == "--pause-position" || name == "--pieces" || name == "--min-piece" ||
           name == "--snap";
}

void SetSplitValue(SplitOptions& options, std::string_view name, std::string_view value) {
    if (value.empty())
        throw UsageError(std::string(name) + " needs a value");
    if (name == "--split-at")
        options.At = value;
    else if (name == "--split-every")
        options.Every = value;
    else if (name == "--split-parts")
        options.Parts = value;
    else if (name == "--cue")
        options.Cue = value;
    else if (name == "--codepage")
        options.CodePage = CodePage(value);
    else if (name == "--out-dir")
        options.OutDir = value;
    else if (name == "--name")
        options.Name = value;
    else if (name == "--pause-position")
        options.PausePosition = value;
    else if (name == "--pieces")
        options.PieceCount = value;
    else if (name == "--min-piece")
        options.MinPiece = value;
    else if (name == "--snap")
        options.Snap = value;
}

} // namespace snipora
