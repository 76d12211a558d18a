#pragma once

#include "cli/common/SplitOptions.h"
#include "cli/common/TagOptions.h"
#include "engine/CutPoint.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snipora {

// What snipora-cut is asked to do; the command table says which program runs each.
enum class Command {
    Help,
    Version,
    Cut,
    Info,
    Silences,
    Split,
    Join,
    Loudness,
    Gain,
    Normalize,
    UndoGain,
    Fade
};

// A command line parsed and checked: its command and every value it gives, each read into its
// type, so that nothing is left to refuse once a file is opened. The command table says which
// commands set (and read) each field.
struct CommandLine {
    using Action = Command;

    Command What = Command::Help;
    bool Json = false;
    // A single clip, --info and --silences: the one file read, and the clip's file.
    std::string Input;
    std::string Output;
    // A split and a join: every file named is an input; a join's OUTPUT is the value of --join.
    std::vector<std::string> Inputs;

    // The range as given, in milliseconds or (441000smp) samples; none where it is left out.
    std::optional<CutPoint> Start;
    std::optional<CutPoint> End;
    std::optional<CutPoint> StartPoint() const { return Start; }
    std::optional<CutPoint> EndPoint() const { return End; }
    bool Xing = false;       // begin the clip with a fresh information frame
    bool Exact = false;      // cut at samples, not frames; implies Xing
    bool FramesOnly = false; // no information frame, even for VBR
    TagOptions Tag;
    // A single cut carries the source's ID3v2 tag in front of the clip.
    bool KeepTags = false;

    // What counts as a pause; unset, the finder's defaults.
    std::optional<double> ThresholdDb;
    std::optional<std::int64_t> MinSilenceMs;
    SplitOptions Split;

    // --chapters: a split's pieces, or a join's inputs, as chapters of an ID3v2 tag.
    bool Chapters = false;
    // Where a split's plan, or the pieces at the pauses --silences finds, go as a cue sheet
    // and as JSON chapters; empty: nowhere.
    std::string CueOut;
    std::string ChaptersJson;

    // The loudness commands; their files are Inputs, --out-dir is Split.OutDir.
    double GainDb = 0.0;
    double TargetLufs = -18.0;
    bool AlbumGain = false;
    // A split whose pieces are normalized once written (--normalize, and --album-gain for one
    // gain for them all, since --album names the tags' album there).
    bool NormalizePieces = false;
    bool AllowClipping = false;
    std::int64_t FadeInMs = 0;
    std::int64_t FadeOutMs = 0;
};

// The commands that take any number of files, all of them inputs.
bool TakesInputs(Command command);

// args are the arguments after the program name. Options take their value as the next
// argument or after '='; "--" ends the options. Every value is read and every combination
// checked here, before any file is opened. Throws UsageError naming the option at fault.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args);

} // namespace snipora
