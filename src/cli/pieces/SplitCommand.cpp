#include "cli/pieces/SplitCommand.h"

#include "base/ReplacementSet.h"
#include "cli/common/ClipTag.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/Failure.h"
#include "cli/common/LeadingId3v2.h"
#include "cli/common/TimeArg.h"
#include "cli/common/UsageError.h"
#include "cli/pieces/CueSheet.h"
#include "cli/pieces/DryRunListing.h"
#include "cli/pieces/Id3v2Render.h"
#include "cli/pieces/PieceNames.h"
#include "cli/pieces/PiecesAtPauses.h"
#include "cli/pieces/ProgressLine.h"
#include "decode/SilenceFinder.h"
#include "engine/AverageBitrate.h"
#include "engine/ClipStream.h"
#include "engine/Id3v1Tag.h"
#include "engine/PiecePlans.h"
#include "engine/StreamLayout.h"
#include "engine/XingFrame.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <unistd.h>

namespace snipora {

namespace {

using Kind = FileFailure::Kind;

// Everything one input's pieces need, settled before anything is written.
struct InputSplit {
    std::string input;
    std::string label; // on the progress line
    std::unique_ptr<SourceFile> source;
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

bool HasVariableBitrate(SourceFile& source) {
    const StreamStart start = FindFirstFrame(source);
    return VariableBitrateAverage(source, start.FirstFrame(),
                                  AudioEnd(source.Size(), FindTrailingTags(source))) > 0;
}

// Raises UsageError for what the user can mend; returns the exit status (reported) for an
// input that cannot be split at all.
int Prepare(const CommandLine& line, InputSplit& split, std::ostream& err) {
    try {
        split.source = std::make_unique<SourceFile>(split.input);
    } catch (const std::system_error& error) {
        return ReportInputFailure(err, split.input, error);
    }
    const GaplessLength length = MeasureGapless(*split.source);
    if (!length.isMp3) {
        ReportFailure(err, split.input, "not an MP3 file");
        return ExitNothingToDo;
    }
    split.audio = {length.samples, length.rate};
    split.variableBitrate =
        !line.Exact && !line.Xing && !line.FramesOnly && HasVariableBitrate(*split.source);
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
    const NameTemplate name = line.Split.Name
                                  ? NameTemplate(*line.Split.Name, line.Split.SafeNames)
                                  : NameTemplate::Default(split.pieces, line.Split.SafeNames);
    const TakenNames taken = line.Split.Replace  ? TakenNames::Replace
                             : line.Split.DryRun ? TakenNames::Mark
                                                 : TakenNames::Refuse;
    split.paths = PiecePaths(name, split.pieces, split.input, line.Split.OutDir, taken, split.audio,
                             &split.taken);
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
std::string PieceNotes(const std::vector<ClipPlan>& plans, const std::vector<bool>& isPiece) {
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

// A piece that could not be begun; the reason is kept by the pieces' files.
struct PieceNotBegun {};

// The pieces' files, each written while the walk that plans it has its frames at hand, and
// shown all at once at the end.
class PieceFiles final : public PieceSink {
public:
    PieceFiles(const CommandLine& line, const InputSplit& split, const std::vector<bool>& isPiece)
        : line(line), split(split),
          own(line.Split.NoTags ? std::vector<std::uint8_t>{} : ReadLeadingId3v2(split.input)),
          progress(std::in_place, STDERR_FILENO, split.label, split.paths.size(),
                   split.source->Size()) {
        std::size_t piece = 0;
        for (const bool stretchIsPiece : isPiece)
            pieceOf.push_back(stretchIsPiece ? std::optional(piece++) : std::nullopt);
    }

    void Begin(std::size_t stretch, const ClipPlan& plan) override {
        stream.reset(); // a piece refused while it was written: the caller drops them all
        if (!pieceOf[stretch])
            return;
        const std::size_t i = *pieceOf[stretch];
        file = set.Add(split.paths[i], failure);
        if (file == nullptr) {
            reason = split.paths[i] + ": " + failure.Text();
            throw PieceNotBegun{};
        }
        request = {};
        request.source = split.input;
        request.leadingTag = TagFor(i);
        if (line.Tag.Wanted())
            request.id3v1 = EncodeId3v1Tag(BuildTag(line.Tag));
        stream.emplace(*split.source, file->Output(), request, plan);
    }
    void Frame(const std::uint8_t* bytes, std::int32_t length) override {
        if (stream)
            stream->Add(bytes, length);
    }
    void End(std::size_t, const ClipPlan& plan) override {
        if (!stream)
            return;
        stream->Close(plan);
        stream.reset();
        // Hundreds of pieces wait for the last one: none keeps a buffer meanwhile.
        file->Output().Release();
        written += plan.audioBytes;
        progress->Update(++ended, written);
    }

    bool Commit() {
        std::string failedName;
        if (set.Commit(failure, failedName))
            return true;
        reason = failedName + ": " + failure.Text();
        return false;
    }
    void Fail(FileFailure why, std::string text) {
        failure = std::move(why);
        reason = std::move(text);
    }
    // The line is cleared before anything else is said.
    void EndProgress() { progress.reset(); }

    const FileFailure& Failure() const { return failure; }
    const std::string& Reason() const { return reason; }
    std::int64_t Written() const { return written; }

private:
    std::vector<std::uint8_t> TagFor(std::size_t i) const {
        if (line.Split.NoTags)
            return {};
        return RenderId3v2(own, split.pieces[i].tags, {i + 1, split.pieces.size()},
                           line.Split.Id3v23 ? Id3v2Version::V3 : Id3v2Version::V4);
    }

    const CommandLine& line;
    const InputSplit& split;
    std::vector<std::optional<std::size_t>> pieceOf; // for each stretch
    std::vector<std::uint8_t> own;
    ReplacementSet set;
    std::optional<ProgressLine> progress;
    ReplacementFile* file = nullptr;
    ClipRequest request;
    std::optional<ClipStream> stream;
    std::size_t ended = 0;
    std::int64_t written = 0;
    FileFailure failure;
    std::string reason;
};

// Every piece, then all of them at once; a failure leaves none of them. Raises UsageError for a
// piece the source cannot give.
int Write(const CommandLine& line, const InputSplit& split, std::ostream& out, std::ostream& err) {
    const Stretches stretches = StretchesOf(split.pieces, split.audio);
    PieceFiles files(line, split, stretches.isPiece);
    bool refused = false;
    std::vector<ClipPlan> plans;
    try {
        MakeFoldersFor(split.paths);
        plans = PlanPieces(*split.source, stretches.boundaries, split.audio.samples,
                           ModeOf(line, split), &files);
        for (std::size_t i = 0; i < plans.size() && !files.Failure(); ++i) {
            if (!stretches.isPiece[i] || !plans[i].refused)
                continue;
            if (plans[i].refused.kind == Kind::RangeRefused)
                throw UsageError(split.input, plans[i].refused.about);
            files.Fail(plans[i].refused, plans[i].refused.kind == Kind::NotMp3
                                             ? "not an MP3 file"
                                             : plans[i].refused.Text());
            refused = true;
        }
        if (!files.Failure())
            files.Commit();
    } catch (const PieceNotBegun&) {
    } catch (const WriteError& error) {
        files.Fail({Kind::WriteError, error.code().value(), {}}, error.what());
    } catch (const std::system_error& error) {
        files.Fail({Kind::ReadError, error.code().value(), split.input}, error.what());
    }
    files.EndProgress();
    const FileFailure& failure = files.Failure();
    if (refused) {
        ReportFailure(err, split.input, files.Reason() + "; nothing written");
        return ExitStatusFor(failure.kind);
    }
    if (failure) {
        ReportFailure(err, {},
                      files.Reason() + "; none of the " + std::to_string(split.paths.size()) +
                          " pieces of " + split.input + " written");
        return ExitStatusFor(failure.kind);
    }
    out << split.input << ": wrote " << split.paths.size() << " pieces, " << files.Written()
        << " bytes of audio";
    if (!split.paths.empty())
        out << ", " << split.paths.front() << " to " << split.paths.back();
    out << PieceNotes(plans, stretches.isPiece) << "\n";
    return ExitOk;
}

// The samples each piece's whole frames hold: a frame goes to the piece its first sample lies
// in, on the gapless timeline.
std::vector<std::optional<ListedSpan>> FrameSpans(const std::vector<ClipPlan>& plans,
                                                  const std::vector<bool>& isPiece,
                                                  AudioLength audio) {
    std::vector<std::optional<ListedSpan>> spans;
    const GaplessInfo& gap = plans.front().source;
    const std::int64_t offset = gap.DeclaresGap() ? gap.Delay() + DecoderDelay : 0;
    std::int64_t frames = 0;
    for (std::size_t i = 0; i < plans.size() && i < isPiece.size(); ++i) {
        const std::int64_t perFrame = plans[i].samplesPerFrame;
        const std::int64_t start =
            std::clamp(frames * perFrame - offset, std::int64_t{0}, audio.samples);
        frames += plans[i].copiedFrames;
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
    const std::vector<ClipPlan> plans =
        PlanPieces(*split.source, stretches.boundaries, split.audio.samples, mode);
    for (std::size_t i = 0; i < plans.size() && i < stretches.isPiece.size(); ++i)
        if (stretches.isPiece[i])
            listed.noWholeFrame.push_back(plans[i].refused.kind == Kind::RangeRefused);
    if (mode != ClipMode::Exact && !plans.empty())
        listed.frames = FrameSpans(plans, stretches.isPiece, split.audio);
    return listed;
}

} // namespace

int SplitInputs(const CommandLine& line, std::ostream& out, std::ostream& err) {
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
        if (!split.source)
            continue;
        if (line.Split.DryRun) {
            try {
                listed.push_back(Listed(line, split));
            } catch (const std::system_error& error) {
                status = std::max(status, ReportInputFailure(err, split.input, error));
                continue;
            }
            if (!line.Json)
                out << (ready.size() > 1 ? split.input + ":\n" : "") + SplitToText(listed.back());
            continue;
        }
        const int written = Write(line, split, out, err);
        if (written != ExitOk)
            status = written;
    }
    if (line.Split.DryRun && line.Json)
        out << SplitsToJson(listed);
    return status;
}

} // namespace snipora
