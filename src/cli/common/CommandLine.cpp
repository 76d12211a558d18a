#include "cli/common/CommandLine.h"

#include "cli/common/SampleArg.h"
#include "cli/common/SilenceArgs.h"
#include "cli/common/TimeArg.h"
#include "cli/common/UsageError.h"

#include <algorithm>
#include <functional>
#include <map>

namespace snipora {

const char* const UsageText =
    R"(usage: snipora-cut [--start T] [--end T] [--xing | --exact] [TAG OPTIONS] INPUT OUTPUT
       snipora-cut --info [--json] FILE
       snipora-cut --silences [--json] [--threshold DB] [--min-silence T] [--start T] [--end T]
                   FILE
       snipora-cut WHERE [--xing | --exact] [SPLIT OPTIONS] [TAG OPTIONS] INPUT...
       snipora-cut --help

Copies the whole MP3 frames from --start to --end of INPUT into OUTPUT, without decoding;
OUTPUT "-" writes the clip to standard output. A range that holds no audio writes nothing.
  --start T      where the clip begins (default 0; a negative time means the beginning)
  --end T        where the clip ends (default: the end of the audio of INPUT)
                 T is whole milliseconds (62500) or a time [[h:]m:]s[.fff] (0:01:02.5)
  --xing         begin the clip with a fresh information frame (frame count, byte count,
                 seek table, encoder delay and padding), so players know its length
  --exact        cut at the very samples of --start and --end, not at frame boundaries
                 (Layer III; implies --xing): players that honour encoder delay and padding
                 play exactly that range. T may then be a sample number too (441000s)
TAG OPTIONS (any of them gives the clip an ID3v1 tag; texts are stored in the system's
ANSI code page and cut to the field widths without splitting a character):
  --title S  --artist S  --album S  --comment S  (30 bytes; the comment 28 with a track)
  --year S       4 bytes
  --track N      1..255; any other number means no track number
  --genre G      a genre number 0..255 or name ("Rock"); default 255, no genre
  --keep-tags    put INPUT's own ID3v2 tag in front of the clip, as it is
--info prints what the analysis finds in FILE; --json prints it as one JSON object.
--silences lists the pauses of FILE (or of --start to --end) on the gapless timeline of
--exact, in milliseconds and samples, with their level; --json prints them as one JSON object.
  --threshold DB   a pause stays below DB relative to full scale (default -48)
  --min-silence T  and lasts at least T (default 1000 ms, one second)
  --start and --end may be sample numbers (441000s) here too. No pause found: exit status 1.

Many pieces: WHERE cuts each INPUT into consecutive pieces that together hold all of its
audio (frames: every frame in exactly one piece; --exact: every sample in exactly one piece).
  --split-at T1,T2,...  a piece boundary at each time, rising
  --split-every T       pieces of length T; the last one holds the rest
  --split-parts N       N pieces of equal length
  --cue FILE            a piece per TRACK of the cue sheet, from its INDEX 01; its texts
                        (TITLE, PERFORMER, SONGWRITER, REM DATE, REM GENRE) go to the tags
  --cue-beside          the cue sheet beside each INPUT: STEM.cue or INPUT.cue
  --split-silence       a boundary in each pause (--threshold, --min-silence as for
                        --silences); no pause to cut at: exit status 1, nothing written
    --pause-position P  where in each pause, 0 its start to 1 its end (default 0.5)
    --pieces N          at most N pieces: the longest pauses are cut first
    --min-piece T       no piece shorter than T
    --trim-silence      leave the pauses at the ends of every piece out of it
  --snap T              move each boundary of the ways above to the cutting place of the
                        nearest pause no more than T away (--dry-run shows both)
SPLIT OPTIONS:
  --cue-any-file        use a cue sheet whose FILE line names another file
  --pregap-own-track    a track's pregap (INDEX 00) starts its own piece, not ends the last
  --codepage N          read a cue sheet that is not UTF-8 in Windows code page N
  --out-dir DIR         where the pieces go (default: beside each INPUT)
  --name TEMPLATE       the pieces' names, without ".mp3": {n} the number (zero-padded),
                        {title}, {performer}, {album}, {stem} (INPUT's name); default
                        "{n} - {title}" when every piece has a title, else "{stem} {n}"
  --replace             replace files that already have a piece's name
  --no-tags             no ID3v2 tag; by default each piece gets INPUT's ID3v2 frames with
                        the title, artist, album, track n/N, date and genre of the piece
  --id3v2.3             write ID3v2.3 tags instead of ID3v2.4
  --dry-run             list the pieces (--json: as JSON) and write nothing
--artist, --album and --year fill the pieces' ID3v2 texts a cue sheet leaves empty. An
INPUT's pieces appear all together when every one is written, or none of them at all. Bad
times, names or cue sheets are refused before anything is written.

Exit status: 0 done, 1 not an MP3 file, no audio in the range or the clip could not be
written, 2 usage error, 3 input/output error.
)";

namespace {

using Setter = std::function<void(CommandLine&, std::string_view)>;

std::int64_t Time(std::string_view option, std::string_view text) {
    try {
        return ParseTimeArg(text);
    } catch (const UsageError& error) {
        throw UsageError(std::string(option) + ": " + error.what());
    }
}

// A time in samples leaves the milliseconds unset, and the other way round.
void SetInstant(std::string_view option, std::string_view text, std::optional<std::int64_t>& ms,
                std::optional<std::int64_t>& samples) {
    if (IsSampleArg(text)) {
        try {
            samples = ParseSampleArg(text);
        } catch (const UsageError& error) {
            throw UsageError(std::string(option) + ": " + error.what());
        }
        ms.reset();
    } else {
        ms = Time(option, text);
        samples.reset();
    }
}

const std::map<std::string_view, Setter>& ValueOptions() {
    static const std::map<std::string_view, Setter> options = {
        {"--start", [](CommandLine& c,
                       std::string_view v) { SetInstant("--start", v, c.Start, c.StartSample); }},
        {"--end",
         [](CommandLine& c, std::string_view v) { SetInstant("--end", v, c.End, c.EndSample); }},
        {"--title", [](CommandLine& c, std::string_view v) { c.Tag.Title = v; }},
        {"--artist", [](CommandLine& c, std::string_view v) { c.Tag.Artist = v; }},
        {"--album", [](CommandLine& c, std::string_view v) { c.Tag.Album = v; }},
        {"--year", [](CommandLine& c, std::string_view v) { c.Tag.Year = v; }},
        {"--comment", [](CommandLine& c, std::string_view v) { c.Tag.Comment = v; }},
        {"--track", [](CommandLine& c, std::string_view v) { c.Tag.Track = ParseTrack(v); }},
        {"--genre", [](CommandLine& c, std::string_view v) { c.Tag.Genre = ParseGenre(v); }},
        {"--threshold",
         [](CommandLine& c, std::string_view v) { c.ThresholdDb = ParseThresholdArg(v); }},
        {"--min-silence",
         [](CommandLine& c, std::string_view v) { c.MinSilenceMs = ParseMinSilenceArg(v); }},
    };
    return options;
}

bool* Flag(CommandLine& line, bool& info, bool& silences, std::string_view name) {
    if (name == "--info")
        return &info;
    if (name == "--silences")
        return &silences;
    if (name == "--json")
        return &line.Json;
    if (name == "--xing")
        return &line.Xing;
    if (name == "--exact")
        return &line.Exact;
    if (name == "--keep-tags")
        return &line.KeepTags;
    return nullptr;
}

void CheckSilences(const CommandLine& line, bool info, const std::vector<std::string_view>& files) {
    if (info)
        throw UsageError("--silences and --info are separate actions; give one");
    if (line.Tag.Wanted() || line.Xing || line.Exact)
        throw UsageError("--silences takes no tag, --xing or --exact options");
    if (files.size() != 1)
        throw UsageError("--silences takes exactly one FILE");
}

void CheckCombination(const CommandLine& line, bool info, bool silences,
                      const std::vector<std::string_view>& files) {
    if (std::ranges::find(files, std::string_view()) != files.end())
        throw UsageError("a file name is empty");
    if (silences) {
        CheckSilences(line, info, files);
        return;
    }
    if (line.ThresholdDb || line.MinSilenceMs)
        throw UsageError("--threshold and --min-silence go with --silences");
    if (info) {
        if (line.Start || line.End || line.StartSample || line.EndSample || line.Tag.Wanted() ||
            line.Xing || line.Exact || line.KeepTags)
            throw UsageError("--info takes no time, tag, --xing or --exact options");
        if (files.size() != 1)
            throw UsageError("--info takes exactly one FILE");
        return;
    }
    if (line.Json)
        throw UsageError("--json goes with --info or --silences");
    if ((line.StartSample || line.EndSample) && !line.Exact)
        throw UsageError("a time in samples goes with --exact");
    if (files.size() != 2)
        throw UsageError(files.size() < 2 ? "INPUT and OUTPUT are both needed"
                                          : "too many files given");
    if (line.Start && line.End && *line.End < *line.Start)
        throw UsageError("--end " + std::to_string(*line.End) + " ms is before --start " +
                         std::to_string(*line.Start) + " ms");
}

// A split takes the cut mode and ID3v1 options of a single cut, but no range or OUTPUT.
void CheckSplitCombination(const CommandLine& line, bool info,
                           const std::vector<std::string_view>& files) {
    const SplitOptions& split = line.Split;
    if (split.Ways() != 1)
        throw UsageError(split.Ways() == 0
                             ? "--split-at, --split-every, --split-parts, --cue, --cue-beside or "
                               "--split-silence is needed to write pieces"
                             : "give only one of --split-at, --split-every, --split-parts, --cue, "
                               "--cue-beside and --split-silence");
    if (split.PauseSettings() && !split.AtPauses)
        throw UsageError("--pause-position, --pieces, --min-piece and --trim-silence go with "
                         "--split-silence");
    if (split.Snap && split.AtPauses)
        throw UsageError("--snap moves the boundaries of a list, a length, parts or a cue sheet; "
                         "--split-silence cuts in the pauses already");
    if ((line.ThresholdDb || line.MinSilenceMs) && !split.AtPauses && !split.Snap)
        throw UsageError("--threshold and --min-silence go with --silences, --split-silence or "
                         "--snap");
    if (info || line.Start || line.End || line.StartSample || line.EndSample || line.KeepTags)
        throw UsageError("a split takes no --info, --start, --end or --keep-tags");
    if (line.Json && !split.DryRun)
        throw UsageError("--json goes with --info or --dry-run");
    if ((split.CueAnyFile || split.PregapOwnTrack || split.CodePage != 0) && !split.Cue &&
        !split.CueBeside)
        throw UsageError("--cue-any-file, --pregap-own-track and --codepage go with a cue sheet");
    if (split.NoTags && split.Id3v23)
        throw UsageError("--no-tags and --id3v2.3 do not go together");
    if (files.empty())
        throw UsageError("INPUT is needed");
    if (std::ranges::find(files, std::string_view()) != files.end())
        throw UsageError("a file name is empty");
    if (std::ranges::find(files, std::string_view("-")) != files.end())
        throw UsageError("a split reads files, not standard input");
    if (split.Cue && files.size() > 1)
        throw UsageError("--cue names the sheet of one INPUT; --cue-beside finds one for each");
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& args) {
    CommandLine line;
    bool info = false;
    bool silences = false;
    std::vector<std::string_view> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (optionsEnded || !arg.starts_with('-') || arg == "-") {
            files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h")
            return CommandLine{};
        std::size_t equals = arg.find('=');
        std::string_view name = arg.substr(0, equals);
        if (bool* flag = Flag(line, info, silences, name)) {
            if (equals != std::string_view::npos)
                throw UsageError(std::string(name) + " takes no value");
            *flag = true;
            continue;
        }
        if (SetSplitFlag(line.Split, name)) {
            if (equals != std::string_view::npos)
                throw UsageError(std::string(name) + " takes no value");
            continue;
        }
        if (IsSplitValueOption(name)) {
            if (equals == std::string_view::npos && i + 1 >= args.size())
                throw UsageError(std::string(name) + " needs a value");
            SetSplitValue(line.Split, name,
                          equals != std::string_view::npos ? arg.substr(equals + 1) : args[++i]);
            continue;
        }
        auto option = ValueOptions().find(name);
        if (option == ValueOptions().end())
            throw UsageError("unknown option: " + std::string(name));
        if (equals != std::string_view::npos) {
            option->second(line, arg.substr(equals + 1));
        } else if (i + 1 < args.size()) {
            option->second(line, args[++i]);
        } else {
            throw UsageError(std::string(name) + " needs a value");
        }
    }
    if (line.Split.AnyGiven()) {
        if (silences)
            throw UsageError("--silences takes no split options");
        CheckSplitCombination(line, info, files);
        line.What = CommandLine::Action::Split;
        line.Xing = line.Xing || line.Exact;
        line.Inputs.assign(files.begin(), files.end());
        return line;
    }
    CheckCombination(line, info, silences, files);
    line.What = silences ? CommandLine::Action::Silences
                : info   ? CommandLine::Action::Info
                         : CommandLine::Action::Cut;
    line.Xing = line.Xing || line.Exact;
    line.Input = files[0];
    if (line.What == CommandLine::Action::Cut)
        line.Output = files[1];
    return line;
}

} // namespace snipora
