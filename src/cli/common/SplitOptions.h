#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace snipora {

// How a run that writes many pieces chooses and names them.
struct SplitOptions {
    // The ways of choosing pieces; exactly one is given.
    std::optional<std::string> At;    // --split-at T1,T2,...
    std::optional<std::string> Every; // --split-every T
    std::optional<std::string> Parts; // --split-parts N
    std::optional<std::string> Cue;   // --cue FILE
    bool CueBeside = false;           // --cue-beside: INPUT's own "stem.cue"
    bool AtPauses = false;            // --split-silence

    // Pieces at pauses: where in each pause, how many pieces, how short, pauses trimmed off.
    std::optional<std::string> PausePosition; // --pause-position P
    std::optional<std::string> PieceCount;    // --pieces N
    std::optional<std::string> MinPiece;      // --min-piece T
    bool TrimSilence = false;                 // --trim-silence
    // The boundaries of a list, fixed length, parts or cue sheet moved to the nearest pause.
    std::optional<std::string> Snap; // --snap T

    bool CueAnyFile = false;     // --cue-any-file: its FILE line may name another file
    bool PregapOwnTrack = false; // --pregap-own-track
    int CodePage = 0;            // --codepage N: of a cue sheet that is not UTF-8; 0 the system's
    std::string OutDir;          // --out-dir DIR; empty: beside each input
    std::optional<std::string> Name; // --name TEMPLATE
    bool Replace = false;            // --replace: existing names may be replaced
    bool NoTags = false;             // --no-tags
    bool Id3v23 = false;             // --id3v2.3
    bool DryRun = false;             // --dry-run

    int Ways() const {
        return At.has_value() + Every.has_value() + Parts.has_value() + Cue.has_value() +
               CueBeside + AtPauses;
    }
    // Any option that only a split takes.
    bool AnyGiven() const {
        return Ways() > 0 || CueAnyFile || PregapOwnTrack || CodePage != 0 || !OutDir.empty() ||
               Name || Replace || NoTags || Id3v23 || DryRun || PauseSettings() || Snap;
    }
    bool PauseSettings() const { return PausePosition || PieceCount || MinPiece || TrimSilence; }
};

// False when name is no split flag.
bool SetSplitFlag(SplitOptions& options, std::string_view name);
bool IsSplitValueOption(std::string_view name);
// Throws UsageError for a bad value.
void SetSplitValue(SplitOptions& options, std::string_view name, std::string_view value);

} // namespace snipora
