#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snipora {

// How a run that writes many pieces chooses and names them. Every value is checked when the
// command line is read; the list, the length and the count stay as typed, because whether they
// fit the audio is known only once it is measured, and messages quote them.
struct SplitOptions {
    // The ways of choosing pieces; exactly one is given.
    std::optional<std::string> At;    // --split-at T1,T2,...
    std::optional<std::string> Every; // --split-every T
    std::optional<std::string> Parts; // --split-parts N
    std::optional<std::string> Cue;   // --cue FILE
    bool CueBeside = false;           // --cue-beside: INPUT's own "stem.cue"
    bool AtPauses = false;            // --split-silence
    bool ByChapters = false;          // --split-chapters: the input's own ID3v2 chapters

    // Pieces at pauses: where in each pause, how many pieces, how short, pauses trimmed off.
    std::optional<double> PausePosition;    // --pause-position P, 0 to 1
    std::optional<std::int64_t> PieceCount; // --pieces N, 1 or more
    std::optional<std::int64_t> MinPieceMs; // --min-piece T
    bool TrimSilence = false;               // --trim-silence
    // The boundaries of a list, fixed length, parts or cue sheet moved to the nearest pause.
    std::optional<std::int64_t> SnapMs; // --snap T

    bool CueAnyFile = false;     // --cue-any-file: its FILE line may name another file
    bool PregapOwnTrack = false; // --pregap-own-track
    int CodePage = 0;            // --codepage N: of a cue sheet that is not UTF-8; 0 the system's
    std::string OutDir;          // --out-dir DIR; empty: beside each input
    std::optional<std::string> Name; // --name TEMPLATE
    bool Replace = false;            // --replace: existing names may be replaced
    bool SafeNames = false;          // --safe-names: only what every common file system takes
    bool NoTags = false;             // --no-tags
    bool Id3v23 = false;             // --id3v2.3
    bool DryRun = false;             // --dry-run
    // --force: lengths and counts from plain numbers taken as they stand, however many or
    // short the pieces they make.
    bool Force = false;

    int Ways() const {
        return At.has_value() + Every.has_value() + Parts.has_value() + Cue.has_value() +
               CueBeside + AtPauses + ByChapters;
    }
    bool PauseSettings() const { return PausePosition || PieceCount || MinPieceMs || TrimSilence; }
};

// A split from a plain number (--split-every 1000) that would write more pieces than this is
// taken for a unit left out.
inline constexpr std::size_t MostPiecesFromABareNumber = 1000;

// One time of a --split-at list, and for a time from a file where it stands ("FILE line 3").
struct SplitTime {
    std::string text;
    std::string where;
};
// The times of "T1,T2,..." or of "@FILE": one time a line, blank lines and what follows a '#'
// left out. Throws UsageError for a file that cannot be read or holds no time.
std::vector<SplitTime> SplitTimes(std::string_view times);

// Each reads one option's value and throws UsageError when it is wrong.
int ReadCodePage(std::string_view text);
// "T1,T2,..." or "@FILE": every time readable.
void CheckTimeList(std::string_view times);
// A length above zero.
void CheckPieceLength(std::string_view text);
void CheckPartCount(std::string_view text);
double ReadPausePosition(std::string_view text);
std::int64_t ReadPieceCount(std::string_view text);

// Without --force, refuses a --split-every or --split-at from plain numbers that makes a piece
// shorter than a second: "--split-every 10" is meant as ten seconds far more often than as ten
// milliseconds, and would write thousands of files.
void RefuseBareShortPieces(const SplitOptions& options);

} // namespace snipora
