#include "cli/pieces/SplitCommand.h"
#include "cli/pieces/ChapterPieces.h"

#include "cli/common/ClipTag.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/Failure.h"
#include "cli/common/TimeArg.h"
#include "cli/common/UsageError.h"
#include "cli/pieces/CueSheet.h"
#include "cli/pieces/DryRunListing.h"
#include "cli/pieces/Id3v2Render.h"
#include "cli/pieces/PieceNames.h"
#include "cli/pieces/PiecesAtPauses.h"
#include "cli/pieces/ProgressLine.h"
#include "decode/SilenceFinder.h"
#include "engine/GaplessLength.h"
#include "engine/Id3v1Tag.h"
#include "engine/LeadingTag.h"
#include "engine/Pieces.h"
#include "engine/StreamLayout.h"
#include "engine/XingFrame.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace snipora {

namespace {

using Kind = FileFailure::Kind;

// Everything one input's pieces need, settled before anything is written.
struct InputSplit {
    std::string input;
    std::string label;                  // on the progress line
    std::unique_ptr<SourceFile> source; // open only while it is read
    StreamLayout layout;
    bool prepared = false;
    struct stat opened {}; // the file as it was when its pieces were chosen
    AudioLength audio;
    std::vector<Piece> pieces;
    std::vector<std::string> paths;
    std::vector<bool> taken; // for a dry run: the names that exist already
    bool variableBitrate = false;
    std::vector<SnappedBoundary> snapped; // --snap: every boundary before and after
};

// The sheet an input is split by. Its faults, and what it says that the pieces cannot take,
// are said of the sheet, with the line.
CueSheet SheetFor(const SplitOptions& options, const std::string& input) {
    const std::string path = options.Cue ? *options.Cue : CueBeside(input);
    if (path.empty())
        throw UsageError(input, "no cue sheet beside it (STEM.cue or INPUT.cue)");
    CueSheet sheet = ReadCueSheetFile(path, options.CodePage);
    if (!options.CueAnyFile && !CueNamesFile(sheet, input))
        throw CueSheetError(path, sheet.fileLine,
                            "FILE names \"" + sheet.fileName + "\", not " + input +
                                " (--cue-any-file uses the sheet all the same)");
    for (const std::string& note : sheet.notes)
        ReportFailure(std::cerr, path, note);
    return sheet;
}

// One function per way of choosing pieces.
std::vector<Piece> ChooseListedPieces(const SplitOptions& options, const std::string& input,
                                      AudioLength audio) {
    if (options.At)
        return PiecesAt(*options.At, audio);
    if (options.Every) {
        std::vector<Piece> pieces = PiecesEvery(*options.Every, audio);
        if (!options.Force && IsBareNumber(*options.Every) &&
            pieces.size() > MostPiecesFromABareNumber)
            throw UsageError("--split-every " + *options.Every + " would write " +
                             std::to_string(pieces.size()) + " pieces of " + *options.Every +
                             " ms; write " + *options.Every +
                             "s for seconds (or --force to write them)");
        return pieces;
    }
    if (options.Parts)
        return PiecesInParts(*options.Parts, audio);
    return PiecesOfCue(SheetFor(options, input), audio,
                       options.PregapOwnTrack ? PregapGoes::ToOwnTrack : PregapGoes::ToTrackBefore);
}

PauseSplit PauseSplitOf(const SplitOptions& options, const SilenceOptions& silence) {
    PauseSplit split;
    split.silence = silence;
    split.position = options.PausePosition.value_or(split.position);
    if (options.PieceCount)
        split.pieces = *options.PieceCount;
    if (options.MinPieceMs)
        split.minPieceLength = {*options.MinPieceMs, false};
    split.trimSilence = options.TrimSilence;
    return split;
}

// One function per way of choosing pieces; pauses may move the boundaries of the others.
void ChoosePieces(const CommandLine& line, InputSplit& split) {
    const SplitOptions& options = line.Split;
    SilenceOptions silence;
    if (line.ThresholdDb)
        silence.thresholdDb = *line.ThresholdDb;
    if (line.MinSilenceMs)
        silence.minMs = *line.MinSilenceMs;
    if (options.ByChapters) {
        split.pieces = PiecesOfChapters(split.input, split.audio);
        return;
    }
    // Only a search of pauses reads the file here, and it reads it whole.
    std::optional<ProgressLine> progress;
    if (options.AtPauses || options.SnapMs) {
        progress.emplace(STDERR_FILENO, split.label, 0, split.source->Size());
        silence.progress = [&progress](std::int64_t done, std::int64_t) {
            progress->Update(0, done);
        };
    }
    if (options.AtPauses) {
        split.pieces =
            PiecesAtPauses(split.input, CutPoint{}, std::nullopt, PauseSplitOf(options, silence));
        return;
    }
    split.pieces = ChooseListedPieces(options, split.input, split.audio);
    if (options.SnapMs) {
        SnappedPieces snapped =
            SnapPieces(split.pieces, split.input, CutPoint{*options.SnapMs, false}, silence,
                       options.PausePosition.value_or(PauseSplit{}.position));
        split.pieces = std::move(snapped.pieces);
        split.snapped = std::move(snapped.boundaries);
    }
}

// Tag texts given on the command line fill what the pieces' own do not say.
void FillFromOptions(const TagOptions& tag, PieceTags& tags) {
    if (tags.performer.empty() && tag.Artist)
        tags.performer = *tag.Artist;
    if (tags.album.empty() && tag.Album)
        tags.album = *tag.Album;
    if (tags.date.empty() && tag.Year)
        tags.date = *tag.Year;
}

// Where one stretch of the source ends and the next begins: the pieces, and between them what
// no piece holds (the pauses --trim-silence leaves out), whose plans are dropped.
struct Stretches {
    std::vector<std::int64_t> boundaries;
    std::vector<bool> isPiece; // for each stretch, in order
};

Stretches StretchesOf(const std::vector<Piece>& pieces, AudioLength audio) {
    Stretches stretches;
    std::int64_t at = 0;
    for (const Piece& piece : pieces) {
        const std::int64_t start = piece.start.ToSample(audio.rate);
        if (start > at) {
            stretches.isPiece.push_back(false);
            stretches.boundaries.push_back(start);
        }
        stretches.isPiece.push_back(true);
        if (!piece.end)
            return stretches;
        at = piece.end->ToSample(audio.rate);
        stretches.boundaries.push_back(at);
    }
    // The last piece ends where the audio does: it runs to the end, with no stretch after it.
    if (at < audio.samples)
        stretches.isPiece.push_back(false);
    else if (!stretches.boundaries.empty())
        stretches.boundaries.pop_back();
    return stretches;
}

// Pieces of whole frames of a VBR source get an information frame, as the window's clips do:
// without one, players reckon a piece's length from its first frame's bitrate.
ClipMode ModeOf(const CommandLine& line, const InputSplit& split) {
    return line.Exact                           ? ClipMode::Exact
           : line.Xing || split.variableBitrate ? ClipMode::InfoFrame
                                                : ClipMode::Frames;
}

// Opens and measures the input and chooses its pieces, their tags filled from the options.
// Raises UsageError for what the user can mend; returns the exit status (reported) for an input
// that cannot be split at all.
int Choose(const CommandLine& line, InputSplit& split, GaplessLength& length, std::ostream& err) {
    try {
        split.source = std::make_unique<SourceFile>(split.input);
    } catch (const std::system_error& error) {
        return ReportInputFailure(err, split.input, error);
    }
    split.layout = DescribeStream(*split.source);
    length = MeasureGapless(*split.source, split.layout);
    if (!length.isMp3) {
        ReportFailure(err, split.input, "not an MP3 file");
        return ExitNothingToDo;
    }
    split.audio = {length.samples, length.rate};
    try {
        ChoosePieces(line, split);
    } catch (const UsageError& error) {
        if (error.NamesFile())
            throw;
        throw UsageError(split.input, error.what());
    } catch (const NoPauseToSplitAt& error) {
        ReportFailure(err, split.input, std::string(error.what()) + "; nothing written");
        return ExitNothingToDo;
    } catch (const SilenceSearchRefused& error) {
        throw UsageError(split.input, error.what());
    }
    for (Piece& piece : split.pieces)
        FillFromOptions(line.Tag, piece.tags);
    return ExitOk;
}

// Choose, then the mode and the pieces' names.
int Prepare(const CommandLine& line, InputSplit& split, std::ostream& err) {
    GaplessLength length;
    if (const int chosen = Choose(line, split, length, err); chosen != ExitOk)
        return chosen;
    split.variableBitrate = !line.Exact && !line.Xing && !line.FramesOnly &&
                            HasVariableBitrate(*split.source, split.layout, length);
    const NameTemplate name = line.Split.Name
                                  ? NameTemplate(*line.Split.Name, line.Split.SafeNames)
                                  : NameTemplate::Default(split.pieces, line.Split.SafeNames);
    const TakenNames taken = line.Split.Replace  ? TakenNames::Replace
                             : line.Split.DryRun ? TakenNames::Mark
                                                 : TakenNames::Refuse;
    split.paths = PiecePaths(name, split.pieces, split.input, line.Split.OutDir, taken, split.audio,
                             &split.taken);
    // A batch may hold more inputs than a process may have files open: each is opened again
    // when its pieces are written.
    ::fstat(split.source->Descriptor(), &split.opened);
    split.source.reset();
    split.prepared = true;
    return ExitOk;
}

// The input its pieces were chosen from; the exit status (reported) when it is gone or has
// changed.
int OpenAgain(InputSplit& split, std::ostream& err) {
    try {
        split.source = std::make_unique<SourceFile>(split.input);
    } catch (const std::system_error& error) {
        return ReportInputFailure(err, split.input, error);
    }
    struct stat now {};
    if (::fstat(split.source->Descriptor(), &now) != 0 || now.st_dev != split.opened.st_dev ||
        now.st_ino != split.opened.st_ino || now.st_size != split.opened.st_size ||
        now.st_mtim.tv_sec != split.opened.st_mtim.tv_sec ||
        now.st_mtim.tv_nsec != split.opened.st_mtim.tv_nsec) {
        ReportFailure(err, split.input, "changed during the run; nothing written");
        split.source.reset();
        return ExitIoError;
    }
    return ExitOk;
}

// "pieces 2, 5 and 7"
std::string PieceNumbers(const std::vector<std::size_t>& numbers) {
    std::string text = numbers.size() == 1 ? "piece " : "pieces ";
    for (std::size_t i = 0; i < numbers.size(); ++i)
        text += (i == 0                    ? ""
                 : i + 1 == numbers.size() ? " and "
                                           : ", ") +
                std::to_string(numbers[i]);
    return text;
}

// What a single clip's summary says of its decoding, said of the pieces it concerns.
std::string PieceNotes(const std::vector<ClipFigures>& plans, const std::vector<bool>& isPiece) {
    std::vector<std::size_t> rounded;
    std::string leadIns;
    std::size_t number = 0;
    for (std::size_t i = 0; i < plans.size() && i < isPiece.size(); ++i) {
        if (!isPiece[i])
            continue;
        ++number;
        if (!plans[i].inStep)
            rounded.push_back(number);
        if (plans[i].ffmpegLeadIn > 0)
            leadIns += std::string(leadIns.empty() ? "" : ", ") +
                       std::to_string(plans[i].ffmpegLeadIn) + " before piece " +
                       std::to_string(number);
    }
    std::string notes;
    if (!rounded.empty())
        notes += " (libmpg123 may round a few samples of " + PieceNumbers(rounded) +
                 " one step differently)";
    if (!leadIns.empty())
        notes += "; ffmpeg 5.1 plays samples before pieces that lie inside one frame after their "
                 "first: " +
                 leadIns;
    return notes;
}

// The pieces' leading tags: the source's own ID3v2 tag with each piece's texts, unless none
// are wanted.
std::function<std::vector<std::uint8_t>(std::size_t)> LeadingTags(const CommandLine& line,
                                                                  const InputSplit& split) {
    if (line.Split.NoTags)
        return {};
    return [&line, &split,
            own = LeadingId3v2(*split.source)](std::size_t i) -> std::vector<std::uint8_t> {
        return RenderId3v2(own, split.pieces[i].tags, {i + 1, split.pieces.size()},
                           line.Split.Id3v23 ? Id3v2Version::V3 : Id3v2Version::V4);
    };
}

// Every piece, then all of them at once; a failure leaves none of them. Raises UsageError for a
// piece the source cannot give.
int Write(const CommandLine& line, const InputSplit& split, std::ostream& out, std::ostream& err) {
    const Stretches stretches = StretchesOf(split.pieces, split.audio);
    PieceSetRequest request;
    request.source = split.input;
    request.boundaries = stretches.boundaries;
    request.audioSamples = split.audio.samples;
    request.mode = ModeOf(line, split);
    std::size_t piece = 0;
    for (const bool stretchIsPiece : stretches.isPiece)
        request.pieceOf.push_back(stretchIsPiece ? std::optional(piece++) : std::nullopt);
    request.paths = split.paths;
    request.replaceExisting = line.Split.Replace;
    request.leadingTag = LeadingTags(line, split);
    if (line.Tag.Wanted())
        request.id3v1 = EncodeId3v1Tag(BuildTag(line.Tag));
    std::optional<ProgressLine> progress(std::in_place, STDERR_FILENO, split.label,
                                         split.paths.size(), split.source->Size());
    request.progress = [&progress](std::size_t written, std::int64_t bytes) {
        progress->Update(written, bytes);
    };
    PieceSetResult result;
    try {
        MakeFoldersFor(split.paths);
        result = MakePieces(*split.source, split.layout, request);
    } catch (const WriteError& error) {
        result.failure = {Kind::WriteError, error.code().value()};
        result.reason = error.what();
    }
    // The line is cleared before anything else is said.
    progress.reset();
    const FileFailure& failure = result.failure;
    if (result.refused && failure.kind == Kind::RangeRefused)
        throw UsageError(split.input, failure.about);
    if (result.refused) {
        ReportFailure(
            err, split.input,
            (failure.kind == Kind::NotMp3 ? std::string("not an MP3 file") : failure.Text()) +
                "; nothing written");
        return ExitStatusFor(failure.kind);
    }
    if (failure) {
        ReportFailure(err, {},
                      result.reason + "; none of the " + std::to_string(split.paths.size()) +
                          " pieces of " + split.input + " written");
        return ExitStatusFor(failure.kind);
    }
    out << split.input << ": wrote " << split.paths.size() << " pieces, " << result.audioBytes
        << " bytes of audio";
    if (!split.paths.empty())
        out << ", " << split.paths.front() << " to " << split.paths.back();
    out << PieceNotes(result.figures, stretches.isPiece) << "\n";
    return ExitOk;
}

// The samples each piece's whole frames hold: a frame goes to the piece its first sample lies
// in, on the gapless timeline.
std::vector<std::optional<ListedSpan>> FrameSpans(const std::vector<StretchOutline>& plans,
                                                  const std::vector<bool>& isPiece,
                                                  const GaplessInfo& gap, AudioLength audio) {
    std::vector<std::optional<ListedSpan>> spans;
    const std::int64_t offset = gap.DeclaresGap() ? gap.Delay() + DecoderDelay : 0;
    std::int64_t frames = 0;
    for (std::size_t i = 0; i < plans.size() && i < isPiece.size(); ++i) {
        const std::int64_t perFrame = plans[i].figures.samplesPerFrame;
        const std::int64_t start =
            std::clamp(frames * perFrame - offset, std::int64_t{0}, audio.samples);
        frames += plans[i].figures.copiedFrames;
        const std::int64_t end =
            std::clamp(frames * perFrame - offset, std::int64_t{0}, audio.samples);
        if (isPiece[i])
            spans.push_back(plans[i].refused ? std::nullopt
                                             : std::optional<ListedSpan>({start, end}));
    }
    return spans;
}

// The pieces as the real run would plan them, without writing them.
ListedSplit Listed(const CommandLine& line, const InputSplit& split) {
    ListedSplit listed{split.input, split.audio, split.pieces, split.paths,
                       split.taken, {},          {},           split.snapped};
    const Stretches stretches = StretchesOf(split.pieces, split.audio);
    const ClipMode mode = ModeOf(line, split);
    const std::vector<StretchOutline> plans =
        OutlinePieces(*split.source, split.layout, stretches.boundaries, split.audio.samples, mode);
    for (std::size_t i = 0; i < plans.size() && i < stretches.isPiece.size(); ++i)
        if (stretches.isPiece[i])
            listed.noWholeFrame.push_back(plans[i].refused.kind == Kind::RangeRefused);
    if (mode != ClipMode::Exact && !plans.empty())
        listed.frames = FrameSpans(plans, stretches.isPiece, split.layout.gapless, split.audio);
    return listed;
}

} // namespace

int ChooseSplitPieces(const CommandLine& line, const std::string& input, ChosenPieces& chosen,
                      std::ostream& err) {
    InputSplit split;
    split.input = input;
    split.label = ProgressLabel(input, 1, 1);
    GaplessLength length;
    if (const int status = Choose(line, split, length, err); status != ExitOk)
        return status;
    chosen = {std::move(split.pieces), split.audio};
    return ExitOk;
}

int SplitInputs(const CommandLine& line, std::ostream& out, std::ostream& err,
                std::vector<std::string>* written) {
    std::vector<InputSplit> splits(line.Inputs.size());
    int status = ExitOk;
    if (line.Tag.Wanted() && !line.Split.DryRun)
        for (const std::string& loss : Id3v1Losses(line.Tag))
            ReportFailure(err, {}, loss);
    std::vector<std::string> ready;
    std::vector<std::vector<std::string>> readyPaths;
    for (std::size_t i = 0; i < splits.size(); ++i) {
        splits[i].input = line.Inputs[i];
        splits[i].label = ProgressLabel(line.Inputs[i], i + 1, splits.size());
        if (const int prepared = Prepare(line, splits[i], err); prepared != ExitOk) {
            status = std::max(status, prepared);
            splits[i].source.reset();
            continue;
        }
        ready.push_back(splits[i].input);
        readyPaths.push_back(splits[i].paths);
    }
    RefuseNamesSharedByInputs(ready, readyPaths);
    std::vector<ListedSplit> listed;
    for (InputSplit& split : splits) {
        if (!split.prepared)
            continue;
        if (const int opened = OpenAgain(split, err); opened != ExitOk) {
            status = std::max(status, opened);
            continue;
        }
        if (line.Split.DryRun) {
            try {
                listed.push_back(Listed(line, split));
            } catch (const std::system_error& error) {
                status = std::max(status, ReportInputFailure(err, split.input, error));
                split.source.reset();
                continue;
            }
            split.source.reset();
            if (!line.Json)
                out << (ready.size() > 1 ? split.input + ":\n" : "") + SplitToText(listed.back());
            continue;
        }
        const int wrote = Write(line, split, out, err);
        split.source.reset();
        if (wrote != ExitOk)
            status = wrote;
        else if (written != nullptr)
            written->insert(written->end(), split.paths.begin(), split.paths.end());
    }
    if (line.Split.DryRun && line.Json)
        out << SplitsToJson(listed);
    return status;
}

} // namespace snipora
