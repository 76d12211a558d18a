/*
 * Defines the command line as two tables, and the option parser is driven by them. Each command
 * entry gives the command's usage, its description, how many file arguments it takes and an
 * optional check of option combinations. Each option entry gives the option's value kind, the
 * commands that accept it, whether it selects a command, its help section and text, and a handler
 * that reads its value into CommandLine. Handlers refuse a bad value as soon as they read it. The
 * Check functions refuse mixes that no single handler can see, such as --frames-only with --exact.
 * Lookups go through FindOption, which lets one option name mean different things for different
 * commands.
 */
#include "cli/common/CommandTable.h"

#include "cli/common/SampleArg.h"
#include "cli/common/SilenceArgs.h"
#include "cli/common/SplitOptions.h"
#include "cli/common/TimeArg.h"
#include "cli/common/UsageError.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// To add an option: one entry in Options below, whose handler reads the value into a field of
// CommandLine (or SplitOptions), and the checks of its commands for combinations the entry
// cannot say. To add a command: a Command, an entry in Commands, the options that select it and
// a handler in the program the entry names (cut/Commands.cpp or pieces/PieceCommands.cpp).
// --help, the manual, bash completion and the README's option list follow the table.

namespace snipora {

namespace {

// The most input files a command can take when it accepts any number of them; no argument count
// can exceed SIZE_MAX.
constexpr std::size_t AnyNumber = SIZE_MAX;

using enum Command;

// A time, or with --exact a sample number.
CutPoint Instant(std::string_view text) {
    // A sample number is accepted here whatever other options are given; CheckCut refuses it when
    // --exact is missing. The CutPoint's second member marks a sample number, and a plain time is
    // kept in milliseconds with that flag false.
    if (IsSampleArg(text))
        return {ParseSampleArg(text), true};
    return {ParseTimeArg(text), false};
}

// --frames-only drops the information frame that --xing writes, and --exact implies --xing, so
// either of them refuses it. A single cut and a split both run this check.
void CheckFramesOnly(const CommandLine& line) {
    if (line.FramesOnly && (line.Xing || line.Exact))
        throw UsageError("--frames-only does not go with --xing or --exact");
}

// The combination checks of a single clip, run through the Cut entry of CommandList.
void CheckCut(const CommandLine& line) {
    CheckFramesOnly(line);
    // One endpoint in samples is enough to need --exact. Either endpoint may be absent, since a
    // missing --start or --end means its default.
    const bool samples = (line.Start && line.Start->samples) || (line.End && line.End->samples);
    if (samples && !line.Exact)
        throw UsageError("a time in samples (441000smp) goes with --exact");
    // An end before the start is caught only when both are given in the same unit; a start in
    // milliseconds and an end in samples are not compared here. Equal values pass and give an
    // empty range. Example: --start 2000 --end 1500 is refused as "--end 1500 ms is before --start
    // 2000 ms".
    if (line.Start && line.End && line.Start->samples == line.End->samples &&
        line.End->value < line.Start->value) {
        // Both endpoints share one unit at this point, so End's flag names the unit for both
        // numbers.
        const char* unit = line.End->samples ? " smp" : " ms";
        throw UsageError("--end " + std::to_string(line.End->value) + unit + " is before --start " +
                         std::to_string(line.Start->value) + unit);
    }
}

// A split that writes chapters instead of pieces, and one whose plan goes to lists.
void CheckSplitOutputs(const CommandLine& line) {
    // With --chapters a split writes chapters into the tag instead of pieces. Every option that
    // shapes written pieces or their tags is refused here: --xing, --exact, --dry-run, --no-tags,
    // --name, and the title, comment, track and genre texts.
    const SplitOptions& split = line.Split;
    if (line.Chapters && (line.Xing || line.Exact || split.DryRun || split.NoTags || split.Name ||
                          line.Tag.Title || line.Tag.Comment || line.Tag.Track || line.Tag.Genre))
        throw UsageError("--chapters takes a way to split, its options, --out-dir, --replace, "
                         "--id3v2.3 and --artist, --album, --year only");
    // --silences also accepts --cue-out and --chapters-json, but this test runs only for a split.
    // There they describe one file's plan, so they need --dry-run and exactly one INPUT.
    if (!line.CueOut.empty() || !line.ChaptersJson.empty()) {
        if (!split.DryRun)
            throw UsageError("--cue-out and --chapters-json write a split's plan: give --dry-run");
        if (line.Inputs.size() != 1)
            throw UsageError("--cue-out and --chapters-json list the pieces of one INPUT");
    }
}

// The combination checks of a split, run through the Split entry of CommandList after each
// option's handler has stored its value.
void CheckSplit(const CommandLine& line) {
    CheckFramesOnly(line);
    const SplitOptions& split = line.Split;
    // Giving no way to split is refused by this same test as giving two or more, so a split that
    // passes has exactly one way.
    if (split.Ways() != 1)
        throw UsageError("give only one of --split-at, --split-every, --split-parts, --cue, "
                         "--cue-beside, --split-silence and --split-chapters");
    // Settings that only shape a split at pauses are refused without --split-silence.
    if (split.PauseSettings() && !split.AtPauses)
        throw UsageError("--pause-position, --pieces, --min-piece and --trim-silence go with "
                         "--split-silence");
    // --snap moves boundaries to nearby pauses, while --split-silence already places every
    // boundary in a pause, so the two are refused together.
    if (split.SnapMs && split.AtPauses)
        throw UsageError("--snap moves the boundaries of a list, a length, parts or a cue sheet; "
                         "--split-silence cuts in the pauses already");
    // A split searches for pauses only with --split-silence or --snap, so the search settings are
    // refused otherwise. The --silences command never reaches this check and keeps them.
    if ((line.ThresholdDb || line.MinSilenceMs) && !split.AtPauses && !split.SnapMs)
        throw UsageError("--threshold and --min-silence go with --silences, --split-silence or "
                         "--snap");
    // A split prints JSON only for its plan, so --json needs --dry-run.
    if (line.Json && !split.DryRun)
        throw UsageError("--json goes with --info, --silences or --dry-run");
    // A code page of 0 counts as not given. These three settings only affect reading a cue sheet,
    // whether named by --cue or found by --cue-beside.
    if ((split.CueAnyFile || split.PregapOwnTrack || split.CodePage != 0) && !split.Cue &&
        !split.CueBeside)
        throw UsageError("--cue-any-file, --pregap-own-track and --codepage go with a cue sheet");
    // --id3v2.3 chooses the version of a tag that --no-tags leaves out, so the pair is refused.
    if (split.NoTags && split.Id3v23)
        throw UsageError("--no-tags and --id3v2.3 do not go together");
    if (std::ranges::find(line.Inputs, "-") != line.Inputs.end())
        throw UsageError("a split reads files, not standard input");
    // --cue names a single sheet, so it pairs with one INPUT only; several INPUTs need
    // --cue-beside.
    if (split.Cue && line.Inputs.size() > 1)
        throw UsageError("--cue names the sheet of one INPUT; --cue-beside finds one for each");
    // AlbumGain only changes how --normalize shares one gain among a split's pieces, so on its own
    // it is refused.
    if (line.AlbumGain && !line.NormalizePieces)
        throw UsageError("--album-gain goes with --normalize");
    if (line.NormalizePieces && split.DryRun)
        throw UsageError("--normalize changes written pieces; --dry-run writes none");
    RefuseBareShortPieces(split);
    CheckSplitOutputs(line);
}

// A join takes its OUTPUT from --join and its files from Inputs. "-" in either place is refused
// here; an empty OUTPUT is already refused by the --join handler.
void CheckJoin(const CommandLine& line) {
    if (line.Output == "-" || std::ranges::find(line.Inputs, "-") != line.Inputs.end())
        throw UsageError("a join reads and writes files, not standard input or output");
}

// Each entry holds the command, its name (what CommandNames lists), a phrase for it and the
// program that runs it. It then holds its usage and description for help, the least and most file
// arguments, and the combination check, or nullptr where none is needed. For the file arguments,
// Cut's INPUT OUTPUT is 2 to 2 and a split is 1 to AnyNumber. Every Command needs an entry here,
// because EntryOf dereferences its search result without a test.
const CommandEntry CommandList[] = {
    {Help, "help", "--help", Program::Cut, "--help", "", 0, AnyNumber, nullptr},
    {Version, "version", "--version", Program::Cut, "--version", "", 0, AnyNumber, nullptr},
    {Cut, "cut", "a single clip", Program::Cut,
     "[--start T] [--end T] [--xing | --exact] [TAG OPTIONS] INPUT OUTPUT",
     "Copies the whole MP3 frames from --start to --end of INPUT into OUTPUT, without decoding;\n"
     "OUTPUT \"-\" writes the clip to standard output. A range that holds no audio writes "
     "nothing.",
     2, 2, CheckCut},
    {Info, "info", "--info", Program::Cut, "--info [--json] FILE",
     "--info prints what the analysis finds in FILE; --json prints it as one JSON object.", 1, 1,
     nullptr},
    {Silences, "silences", "--silences", Program::Pieces,
     "--silences [--json] [--threshold DB] [--min-silence T] [--start T] [--end T] FILE",
     "--silences lists the pauses of FILE (or of --start to --end) on the gapless timeline of\n"
     "--exact, in milliseconds and samples, with their level; --json prints them as one JSON\n"
     "object. No pause found: exit status 1.",
     1, 1, nullptr},
    {Split, "split", "a split", Program::Pieces,
     "WHERE [--xing | --exact] [SPLIT OPTIONS] [TAG OPTIONS] INPUT...",
     "WHERE cuts each INPUT into consecutive pieces that together hold all of its audio (frames:\n"
     "every frame in exactly one piece; --exact: every sample in exactly one piece). An INPUT's\n"
     "pieces appear all together when every one is written, or none of them at all. Bad times,\n"
     "names or cue sheets are refused before anything is written.",
     1, AnyNumber, CheckSplit},
    {Join, "join", "a join", Program::Cut, "--join OUTPUT [--chapters] [TAG OPTIONS] INPUT...",
     "--join writes the audio frames of every INPUT, one after the other, into OUTPUT behind one\n"
     "fresh information frame: frame and byte counts, seek table, the first INPUT's encoder\n"
     "delay and the last one's padding. OUTPUT gets the first INPUT's ID3v2 tag. INPUTs that do\n"
     "not play as one stream (sample rate, channel mode, layer or version differ; free format)\n"
     "are refused, naming the first that differs, and nothing is written.",
     1, AnyNumber, CheckJoin},
    {Loudness, "loudness", "--loudness", Program::Pieces, "--loudness [--json] FILE...",
     "--loudness measures each FILE after EBU R128 (integrated loudness, loudness range, true\n"
     "peak) in one decoding pass, and all of them together as an album when there are several.",
     1, AnyNumber, nullptr},
    {Gain, "gain", "--gain", Program::Pieces, "--gain DB [--out-dir DIR] FILE...",
     "--gain makes each FILE louder (or softer) by DB, rounded to whole steps of 1.5 dB, by\n"
     "changing the gain of its frames without decoding them; the change is recorded in an APE\n"
     "tag so that --undo-gain can take it back. Each FILE is changed in place, or copied to DIR.",
     1, AnyNumber, nullptr},
    {Normalize, "normalize", "--normalize", Program::Pieces,
     "--normalize[=LUFS] [--album] [--allow-clipping] [--out-dir DIR] FILE...",
     "--normalize brings each FILE (with --album: all of them by one gain) to LUFS (default -18)\n"
     "in whole gain steps, never so far that the true peak would clip, and writes ReplayGain 2\n"
     "tags for what is left.",
     1, AnyNumber, nullptr},
    {UndoGain, "undo-gain", "--undo-gain", Program::Pieces, "--undo-gain [--out-dir DIR] FILE...",
     "--undo-gain takes back every gain change a FILE records, giving back its frames byte for\n"
     "byte.",
     1, AnyNumber, nullptr},
    {Fade, "fade", "a fade", Program::Pieces, "--fade-in T | --fade-out T [--out-dir DIR] FILE...",
     "--fade-in and --fade-out fade each FILE in over its first T and out over its last T by\n"
     "lowering the gain of its frames granule by granule; frames outside the fades stay byte for\n"
     "byte.",
     1, AnyNumber, nullptr},
};

// Sets of commands that accept an option, shared by several entries of OptionList. For example,
// Ranged holds the commands that read --start and --end, and Tagged those that take the tag texts.
constexpr CommandSet ClipOrSplit = Commands({Cut, Split});
constexpr CommandSet Tagged = Commands({Cut, Split, Join});
constexpr CommandSet Ranged = Commands({Cut, Silences});
constexpr CommandSet Pauses = Commands({Silences, Split});
constexpr CommandSet SplitOnly = Commands({Split});
// FrameEdits is also used by TakesInputs, so these four commands read their files from Inputs.
constexpr CommandSet FrameEdits = Commands({Gain, Normalize, UndoGain, Fade});
// Any lists all twelve commands. A new Command must be added here too to count among the commands
// of --help and --version.
constexpr CommandSet Any = Commands(
    {Help, Version, Cut, Info, Silences, Split, Join, Loudness, Gain, Normalize, UndoGain, Fade});

double ReadDecibels(std::string_view text, double least, double most) {
    // strtod needs a terminated string, so the view is copied first.
    const std::string value(text);
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    // The whole text must be one finite number within [least, most]. "3.5dB" stops strtod at 'd'
    // and is refused. "nan" is caught by isfinite, since NaN fails neither range comparison. The
    // message shows the bounds as whole numbers, for example "not a number from -100 to 100".
    if (value.empty() || end != value.c_str() + value.size() || !std::isfinite(number) ||
        number < least || number > most)
        throw UsageError("not a number from " + std::to_string(static_cast<int>(least)) + " to " +
                         std::to_string(static_cast<int>(most)) + ": \"" + value + "\"");
    return number;
}

// A fade length must be above zero, so 0 is refused. A FadeInMs or FadeOutMs still at its default
// of 0 therefore means that fade was not asked for.
std::int64_t ReadFadeLength(std::string_view text) {
    const std::int64_t ms = ParseTimeArg(text);
    if (ms <= 0)
        throw UsageError("a fade needs a length: \"" + std::string(text) + "\"");
    return ms;
}

// Section headings that group the options in help; each OptionEntry names the one it falls under.
constexpr std::string_view General = "Any command";
constexpr std::string_view Clip = "A single clip";
constexpr std::string_view Tags =
    "TAG OPTIONS (any of them gives a clip or piece an ID3v1 tag, and a clip an ID3v2.4 tag\n"
    "holding the texts as given; ID3v1 texts are stored in the system's ANSI code page and cut\n"
    "to the field widths without splitting a character; what they lose is said on stderr)";
constexpr std::string_view PauseSearch = "--silences, --split-silence and --snap";
constexpr std::string_view Where = "WHERE a split cuts (exactly one)";
constexpr std::string_view AtPauses = "With --split-silence";
constexpr std::string_view SplitSection = "SPLIT OPTIONS";
constexpr std::string_view Chapters = "Chapters and lists";
constexpr std::string_view LoudnessSection =
    "LOUDNESS (in the frames: no decoding, nothing re-encoded)";

// Each entry holds the option's name, its value kind and placeholder, and the commands that accept
// it. It then says whether the option selects a command and which one, its section, its help text,
// and a handler that stores the value in CommandLine. A name may appear twice for different
// commands, as --album does: it is a tag text for cut, split and join, and a flag with no value
// for --normalize. FindOption chooses between them by command.
const OptionEntry OptionList[] = {
    {"--help", ValueKind::None, "", Any, true, Help, General, "print this help and exit (also -h)",
     [](CommandLine&, std::string_view) {}},
    {"--version", ValueKind::None, "", Any, true, Version, General, "print the version and exit",
     [](CommandLine&, std::string_view) {}},
    {"--info", ValueKind::None, "", Commands({Info}), true, Info, General,
     "print what the analysis finds in FILE", [](CommandLine&, std::string_view) {}},
    {"--silences", ValueKind::None, "", Commands({Silences}), true, Silences, General,
     "list the pauses of FILE", [](CommandLine&, std::string_view) {}},
    {"--json", ValueKind::None, "", Commands({Info, Silences, Split, Loudness}), false, Cut,
     General, "print --info, --silences, --loudness or a split's --dry-run as JSON",
     [](CommandLine& line, std::string_view) { line.Json = true; }},

    {"--join", ValueKind::File, "OUTPUT", Commands({Join}), true, Join, General,
     "join the INPUTs into OUTPUT",
     [](CommandLine& line, std::string_view value) {
         // An empty OUTPUT name is refused here; "-" is left to CheckJoin.
         if (value.empty())
             throw UsageError("the output's name is empty");
         line.Output = value;
     }},

    {"--start", ValueKind::Instant, "T", Ranged, false, Cut, Clip,
     "where the clip begins (default 0; a negative time means the beginning)",
     [](CommandLine& line, std::string_view value) { line.Start = Instant(value); }},
    {"--end", ValueKind::Instant, "T", Ranged, false, Cut, Clip,
     "where the clip ends (default: the end of the audio of INPUT)",
     [](CommandLine& line, std::string_view value) { line.End = Instant(value); }},
    {"--xing", ValueKind::None, "", ClipOrSplit, false, Cut, Clip,
     "begin the clip with a fresh information frame (frame count, byte count,\n"
     "seek table, encoder delay and padding), so players know its length",
     [](CommandLine& line, std::string_view) { line.Xing = true; }},
    {"--exact", ValueKind::None, "", ClipOrSplit, false, Cut, Clip,
     "cut at the very samples of --start and --end, not at frame boundaries\n"
     "(Layer III; implies --xing): players that honour encoder delay and padding\n"
     "play exactly that range. T may then be a sample number too (441000smp)",
     [](CommandLine& line, std::string_view) { line.Exact = true; }},
    {"--frames-only", ValueKind::None, "", ClipOrSplit, false, Cut, Clip,
     "the bare frames, without the information frame a clip or piece of a VBR\n"
     "source otherwise gets so that players know its length",
     [](CommandLine& line, std::string_view) { line.FramesOnly = true; }},
    {"--keep-tags", ValueKind::None, "", Commands({Cut}), false, Cut, Clip,
     "put INPUT's own ID3v2 tag in front of the clip, as it is",
     [](CommandLine& line, std::string_view) { line.KeepTags = true; }},

    {"--title", ValueKind::Text, "S", Tagged, false, Cut, Tags, "title (30 bytes)",
     [](CommandLine& line, std::string_view value) { line.Tag.Title = value; }},
    {"--artist", ValueKind::Text, "S", Tagged, false, Cut, Tags,
     "artist (30 bytes); fills a piece's ID3v2 artist a cue sheet leaves empty",
     [](CommandLine& line, std::string_view value) { line.Tag.Artist = value; }},
    {"--album", ValueKind::Text, "S", Tagged, false, Cut, Tags,
     "album (30 bytes); fills a piece's ID3v2 album a cue sheet leaves empty",
     [](CommandLine& line, std::string_view value) { line.Tag.Album = value; }},
    {"--year", ValueKind::Text, "S", Tagged, false, Cut, Tags,
     "year (4 bytes); fills a piece's ID3v2 date a cue sheet leaves empty",
     [](CommandLine& line, std::string_view value) { line.Tag.Year = value; }},
    {"--comment", ValueKind::Text, "S", Tagged, false, Cut, Tags,
     "comment (30 bytes; 28 with a track)",
     [](CommandLine& line, std::string_view value) { line.Tag.Comment = value; }},
    {"--track", ValueKind::Count, "N", Tagged, false, Cut, Tags,
     "track 1..255; any other number means no track number",
     [](CommandLine& line, std::string_view value) { line.Tag.Track = ParseTrack(value); }},
    {"--genre", ValueKind::Text, "G", Tagged, false, Cut, Tags,
     "a genre number 0..255 or name (\"Rock\"); default 255, no genre",
     [](CommandLine& line, std::string_view value) { line.Tag.Genre = ParseGenre(value); }},

    {"--threshold", ValueKind::Number, "DB", Pauses, false, Cut, PauseSearch,
     "a pause stays below DB relative to full scale (default -48)",
     [](CommandLine& line, std::string_view value) {
         line.ThresholdDb = ParseThresholdArg(value);
     }},
    {"--min-silence", ValueKind::Time, "T", Pauses, false, Cut, PauseSearch,
     "and lasts at least T (default 1s)",
     [](CommandLine& line, std::string_view value) {
         line.MinSilenceMs = ParseMinSilenceArg(value);
     }},

    {"--split-at", ValueKind::TimeList, "T1,T2,...", SplitOnly, true, Split, Where,
     "a piece boundary at each time, rising; @FILE reads the times from FILE,\n"
     "one a line, # starting a comment",
     [](CommandLine& line, std::string_view value) {
         // The list is only validated here. Split.At keeps the text exactly as given.
         CheckTimeList(value);
         line.Split.At = value;
     }},
    {"--split-every", ValueKind::Time, "T", SplitOnly, true, Split, Where,
     "pieces of length T; the last one holds the rest",
     [](CommandLine& line, std::string_view value) {
         // As with --split-at, the length is validated now and stored as text.
         CheckPieceLength(value);
         line.Split.Every = value;
     }},
    {"--split-parts", ValueKind::Count, "N", SplitOnly, true, Split, Where,
     "N pieces of equal length",
     [](CommandLine& line, std::string_view value) {
         CheckPartCount(value);
         line.Split.Parts = value;
     }},
    {"--cue", ValueKind::File, "FILE", SplitOnly, true, Split, Where,
     "a piece per TRACK of the cue sheet, from its INDEX 01; its texts\n"
     "(TITLE, PERFORMER, SONGWRITER, REM DATE, REM GENRE) go to the tags",
     [](CommandLine& line, std::string_view value) {
         // An empty name is refused at once; this handler does not open the sheet.
         if (value.empty())
             throw UsageError("the cue sheet's name is empty");
         line.Split.Cue = value;
     }},
    {"--cue-beside", ValueKind::None, "", SplitOnly, true, Split, Where,
     "the cue sheet beside each INPUT: STEM.cue or INPUT.cue",
     [](CommandLine& line, std::string_view) { line.Split.CueBeside = true; }},
    {"--split-chapters", ValueKind::None, "", SplitOnly, true, Split, Where,
     "a piece per chapter of INPUT's own ID3v2 tag (CHAP, CTOC), titled as the\n"
     "chapter, the table of contents as the album",
     [](CommandLine& line, std::string_view) { line.Split.ByChapters = true; }},
    {"--split-silence", ValueKind::None, "", SplitOnly, true, Split, Where,
     "a boundary in each pause (--threshold, --min-silence as for --silences);\n"
     "no pause to cut at: exit status 1, nothing written",
     [](CommandLine& line, std::string_view) { line.Split.AtPauses = true; }},

    {"--pause-position", ValueKind::Number, "P", SplitOnly, false, Cut, AtPauses,
     "where in each pause, 0 its start to 1 its end (default 0.5)",
     [](CommandLine& line, std::string_view value) {
         line.Split.PausePosition = ReadPausePosition(value);
     }},
    {"--pieces", ValueKind::Count, "N", SplitOnly, false, Cut, AtPauses,
     "at most N pieces, at the pauses that make them closest to equal length",
     [](CommandLine& line, std::string_view value) {
         line.Split.PieceCount = ReadPieceCount(value);
     }},
    {"--min-piece", ValueKind::Time, "T", SplitOnly, false, Cut, AtPauses,
     "no piece shorter than T; then as many pieces as fit",
     [](CommandLine& line, std::string_view value) {
         line.Split.MinPieceMs = ParseTimeArg(value);
     }},
    {"--trim-silence", ValueKind::None, "", SplitOnly, false, Cut, AtPauses,
     "leave the pauses at the ends of every piece out of it",
     [](CommandLine& line, std::string_view) { line.Split.TrimSilence = true; }},

    {"--snap", ValueKind::Time, "T", SplitOnly, false, Cut, SplitSection,
     "move each boundary of a list, a length, parts or a cue sheet to the cutting\n"
     "place of the nearest pause no more than T away (--dry-run shows both)",
     [](CommandLine& line, std::string_view value) {
         // Zero is allowed and only a negative distance is refused; for example, --snap -500 fails
         // with the text quoted back.
         const std::int64_t ms = ParseTimeArg(value);
         if (ms < 0)
             throw UsageError("a distance cannot be negative: \"" + std::string(value) + "\"");
         line.Split.SnapMs = ms;
     }},
    {"--cue-any-file", ValueKind::None, "", SplitOnly, false, Cut, SplitSection,
     "use a cue sheet whose FILE line names another file",
     [](CommandLine& line, std::string_view) { line.Split.CueAnyFile = true; }},
    {"--pregap-own-track", ValueKind::None, "", SplitOnly, false, Cut, SplitSection,
     "a track's pregap (INDEX 00) starts its own piece, not ends the last",
     [](CommandLine& line, std::string_view) { line.Split.PregapOwnTrack = true; }},
    {"--codepage", ValueKind::Count, "N", SplitOnly, false, Cut, SplitSection,
     "read a cue sheet that is not UTF-8 in Windows code page N",
     [](CommandLine& line, std::string_view value) { line.Split.CodePage = ReadCodePage(value); }},
    {"--out-dir", ValueKind::Folder, "DIR", Commands({Split, Gain, Normalize, UndoGain, Fade}),
     false, Cut, SplitSection,
     "where the pieces go, made when missing (default: beside each INPUT); with a\n"
     "gain or a fade, where the changed copies go (default: each FILE in place)",
     [](CommandLine& line, std::string_view value) {
         // One folder field serves both the pieces of a split and the changed copies made by
         // --gain, --normalize, --undo-gain and --fade.
         if (value.empty())
             throw UsageError("the folder's name is empty");
         line.Split.OutDir = value;
     }},
    {"--name", ValueKind::Template, "TEMPLATE", SplitOnly, false, Cut, SplitSection,
     "the pieces' names (\".mp3\" follows unless it ends in it): {n} the number\n"
     "(zero-padded), {track}, {title}, {performer}, {album}, {date}, {stem}\n"
     "(INPUT's name), {start}, {end} (H-MM-SS.mmm); a '/' makes a folder inside\n"
     "--out-dir; default \"{n} - {title}\" when every piece has a title, else\n"
     "\"{stem} {n}\"",
     [](CommandLine& line, std::string_view value) {
         if (value.empty())
             throw UsageError("the template is empty");
         line.Split.Name = value;
     }},
    {"--safe-names", ValueKind::None, "", SplitOnly, false, Cut, SplitSection,
     "names every common file system takes: : ? * \" < > | \\ and control\n"
     "characters from the template and its fields become _",
     [](CommandLine& line, std::string_view) { line.Split.SafeNames = true; }},
    {"--replace", ValueKind::None, "", SplitOnly, false, Cut, SplitSection,
     "replace files that already have a piece's name",
     [](CommandLine& line, std::string_view) { line.Split.Replace = true; }},
    {"--no-tags", ValueKind::None, "", SplitOnly, false, Cut, SplitSection,
     "no ID3v2 tag; by default each piece gets INPUT's ID3v2 frames with\n"
     "the title, artist, album, track n/N, date and genre of the piece",
     [](CommandLine& line, std::string_view) { line.Split.NoTags = true; }},
    {"--id3v2.3", ValueKind::None, "", Commands({Split, Join}), false, Cut, SplitSection,
     "write ID3v2.3 tags instead of ID3v2.4",
     [](CommandLine& line, std::string_view) { line.Split.Id3v23 = true; }},
    {"--dry-run", ValueKind::None, "", SplitOnly, false, Cut, SplitSection,
     "list the pieces (--json: as JSON) and write nothing",
     [](CommandLine& line, std::string_view) { line.Split.DryRun = true; }},
    {"--chapters", ValueKind::None, "", Commands({Split, Join}), false, Cut, Chapters,
     "write the pieces of WHERE into each INPUT's ID3v2 tag as chapters (CHAP,\n"
     "CTOC), the audio as it is: in place, or into copies under --out-dir; with\n"
     "--join, a chapter per INPUT, titled by its tag or file name",
     [](CommandLine& line, std::string_view) { line.Chapters = true; }},
    {"--cue-out", ValueKind::File, "FILE", Commands({Split, Silences}), false, Cut, Chapters,
     "write a split's --dry-run plan, or the pieces a split at the pauses of\n"
     "--silences gives, as a cue sheet that --cue splits the same way again",
     [](CommandLine& line, std::string_view value) {
         // "-" is refused because the cue sheet goes to a named file, never to standard output.
         if (value.empty() || value == "-")
             throw UsageError("give a file name");
         line.CueOut = value;
     }},
    {"--chapters-json", ValueKind::File, "FILE", Commands({Split, Silences}), false, Cut,
     Chapters, "the same as Podcasting 2.0 JSON chapters",
     [](CommandLine& line, std::string_view value) {
         // The same rule as for --cue-out: a named file, never standard output.
         if (value.empty() || value == "-")
             throw UsageError("give a file name");
         line.ChaptersJson = value;
     }},
    {"--force", ValueKind::None, "", SplitOnly, false, Cut, SplitSection,
     "take a length from a plain number as milliseconds even when it makes\n"
     "pieces under a second or more than 1000 of them",
     [](CommandLine& line, std::string_view) { line.Split.Force = true; }},

    {"--loudness", ValueKind::None, "", Commands({Loudness}), true, Loudness, LoudnessSection,
     "measure the loudness of each FILE", [](CommandLine&, std::string_view) {}},
    {"--gain", ValueKind::Number, "DB", Commands({Gain}), true, Gain, LoudnessSection,
     "change each FILE by DB (-100 to 100), in steps of 1.5 dB",
     [](CommandLine& line, std::string_view value) {
         // Any value from -100 to 100 is stored as given; the rounding to 1.5 dB steps that the
         // help describes is not done here.
         line.GainDb = ReadDecibels(value, -100, 100);
     }},
    {"--normalize", ValueKind::OptionalNumber, "[=LUFS]", Commands({Normalize, Split}), true,
     Normalize, LoudnessSection,
     "bring each FILE to LUFS (-70 to 0, default -18; one word: --normalize=-16);\n"
     "with a split, each piece once written",
     [](CommandLine& line, std::string_view value) {
         // The flag is set for both commands that --normalize serves. With a split it means
         // normalizing the pieces, and CheckSplit tests it against --album-gain and --dry-run.
         line.NormalizePieces = true;
         // An empty value leaves TargetLufs at its default of -18. A given value must lie from -70
         // to 0, for example --normalize=-16.
         if (!value.empty())
             line.TargetLufs = ReadDecibels(value, -70, 0);
     }},
    {"--album-gain", ValueKind::None, "", Commands({Split}), false, Cut, LoudnessSection,
     "with a split and --normalize: one gain for all its pieces",
     [](CommandLine& line, std::string_view) { line.AlbumGain = true; }},
    {"--album", ValueKind::None, "", Commands({Normalize}), false, Cut, LoudnessSection,
     "with --normalize: one gain for all FILEs, from their loudness together",
     [](CommandLine& line, std::string_view) { line.AlbumGain = true; }},
    {"--allow-clipping", ValueKind::None, "", Commands({Normalize}), false, Cut, LoudnessSection,
     "with --normalize: reach LUFS even where the true peak then clips",
     [](CommandLine& line, std::string_view) { line.AllowClipping = true; }},
    {"--undo-gain", ValueKind::None, "", Commands({UndoGain}), true, UndoGain, LoudnessSection,
     "take back the gain changes each FILE records", [](CommandLine&, std::string_view) {}},
    {"--fade-in", ValueKind::Time, "T", Commands({Fade}), true, Fade, LoudnessSection,
     "fade each FILE in over its first T",
     [](CommandLine& line, std::string_view value) { line.FadeInMs = ReadFadeLength(value); }},
    {"--fade-out", ValueKind::Time, "T", Commands({Fade}), true, Fade, LoudnessSection,
     "fade each FILE out over its last T",
     [](CommandLine& line, std::string_view value) { line.FadeOutMs = ReadFadeLength(value); }},
};

} // namespace

// The tables as read-only spans, which help, the manual and completion read.
std::span<const CommandEntry> CommandEntries() {
    return CommandList;
}

std::span<const OptionEntry> OptionEntries() {
    return OptionList;
}

// The commands whose files go in Inputs are Split, Join, Loudness and the four frame edits. Cut,
// Info and Silences use Input and Output instead.
bool TakesInputs(Command command) {
    return command == Split || command == Join || command == Loudness ||
           Takes(FrameEdits, command);
}

const CommandEntry& EntryOf(Command command) {
    // Precondition: command has an entry in CommandList, because the find result is dereferenced
    // without a test.
    return *std::ranges::find(CommandList, command, &CommandEntry::command);
}

const OptionEntry* FindOption(std::string_view name, Command command) {
    // "-h" is looked up as "--help".
    if (name == "-h")
        name = "--help";
    const OptionEntry* found = nullptr;
    // Among entries with this name, the first that accepts command is kept. If none accepts it,
    // the last entry with the name is returned, and nullptr only when no entry has the name.
    // Example: --album with Normalize first finds the tag entry, which does not take Normalize, so
    // the flag entry replaces it.
    for (const OptionEntry& option : OptionList)
        if (option.name == name && (found == nullptr || !Takes(found->commands, command)))
            found = &option;
    return found;
}

// Joins the names of the commands in the set, in table order. One name stands alone, two become "a
// or b", and more become "a, b or c". Tagged gives "cut, split or join", and an empty set gives an
// empty string.
std::string CommandNames(CommandSet commands) {
    std::vector<std::string_view> names;
    for (const CommandEntry& entry : CommandList) {
        if (Takes(commands, entry.command))
            names.push_back(entry.name);
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += std::string(i == 0                  ? ""
                            : i + 1 == names.size() ? " or "
                                                    : ", ") +
                std::string(names[i]);
    return text;
}

} // namespace snipora
