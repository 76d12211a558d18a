#include "cli/pieces/SplitCommand.h"

#include "base/IntegerText.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/TimeArg.h"
#include "cli/common/UsageError.h"
#include "cli/pieces/CueScan.h"
#include "cli/pieces/DryRunListing.h"
#include "cli/pieces/PieceNames.h"
#include "cli/pieces/ProgressLine.h"
#include "decode/SilenceFinder.h"
#include "engine/GaplessLength.h"
#include "engine/Id3v1Tag.h"
#include "engine/LeadingTag.h"
#include "engine/Pieces.h"
#include "engine/TimeText.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>

namespace snipora {

namespace {

using Kind = FileFailure::Kind;

// Everything one input's pieces need, settled before anything is written.
struct InputSplit {
    std::string input;
    std::unique_ptr<SourceFile> source;
    StreamLayout layout;
    AudioLength audio;
    std::vector<Piece> pieces;
    std::vector<std::string> paths;
    std::vector<SnappedBoundary> snapped; // --snap: every boundary before and after
    std::int32_t snappedRate = 0;
};

// One function per way of choosing pieces.
std::vector<Piece> ChooseListedPieces(const SplitOptions& options, const std::string& input,
                                      AudioLength audio, const SplitLibraries& libraries) {
    if (options.At)
        return PiecesAt(*options.At, audio);
    if (options.Every)
        return PiecesEvery(*options.Every, audio);
    if (options.Parts)
        return PiecesInParts(*options.Parts, audio);
    return PiecesOfCue(libraries.cueSheet(options, input), audio,
                       options.PregapOwnTrack ? PregapGoes::ToOwnTrack : PregapGoes::ToTrackBefore);
}

double PausePosition(const SplitOptions& options) {
    if (!options.PausePosition)
        return 0.5;
    const std::string& text = *options.PausePosition;
    double value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value >= 0 && value <= 1))
        throw UsageError("--pause-position: \"" + text + "\" is not a number from 0 to 1");
    return value;
}

PauseSplit PauseSplitOf(const SplitOptions& options, const SilenceOptions& silence) {
    PauseSplit split;
    split.silence = silence;
    split.position = PausePosition(options);
    if (options.PieceCount) {
        const std::optional<std::int64_t> count = ReadInteger(*options.PieceCount);
        if (!count || *count < 1)
            throw UsageError("--pieces: \"" + *options.PieceCount + "\" is not a count of pieces");
        split.pieces = *count;
    }
    if (options.MinPiece)
        split.minPieceLength = {ParseTimeArg(*options.MinPiece), false};
    split.trimSilence = options.TrimSilence;
    return split;
}

// One function per way of choosing pieces; pauses may move the boundaries of the others.
void ChoosePieces(const CommandLine& line, InputSplit& split, const SplitLibraries& libraries) {
    const SplitOptions& options = line.Split;
    SilenceOptions silence;
    if (line.ThresholdDb)
        silence.thresholdDb = *line.ThresholdDb;
    if (line.MinSilenceMs)
        silence.minMs = *line.MinSilenceMs;
    if (options.AtPauses) {
        split.pieces = libraries.piecesAtPauses(split.input, PauseSplitOf(options, silence));
        return;
    }
    split.pieces = ChooseListedPieces(options, split.input, split.audio, libraries);
    if (options.Snap) {
        SnappedPieces snapped = libraries.snapPieces(split.pieces, split.input,
                                                     CutPoint{ParseTimeArg(*options.Snap), false},
                                                     silence, PausePosition(options));
        split.pieces = std::move(snapped.pieces);
        split.snapped = std::move(snapped.boundaries);
        split.snappedRate = snapped.sampleRate;
    }
}

// What --snap did, for --dry-run: every boundary before and after.
std::string SnappedText(const InputSplit& split) {
    std::string text;
    for (const SnappedBoundary& boundary : split.snapped) {
        const auto ms = [&](std::int64_t sample) {
            return MsToTimeText(sample * 1000 / std::max(split.snappedRate, 1));
        };
        text += "boundary before piece " + std::to_string(boundary.piece + 1) + ": " +
                ms(boundary.from) + (boundary.Moved() ? " -> " + ms(boundary.to) : " (no pause)") +
                "\n";
    }
    return text;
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

ClipMode ModeOf(const CommandLine& line) {
    return line.Exact ? ClipMode::Exact : line.Xing ? ClipMode::InfoFrame : ClipMode::Frames;
}

// Raises UsageError for what the user can mend; returns the exit status (reported) for an input
// that cannot be split at all: an input that cannot be opened fails as it does for a clip.
int Prepare(const CommandLine& line, const SplitLibraries& libraries, InputSplit& split,
            std::ostream& err) {
    FileFailure failure;
    split.source = OpenSource(split.input, failure);
    if (!split.source) {
        err << "snipora-cut: " << failure.about << "\n";
        return ExitIoError;
    }
    split.layout = DescribeStream(*split.source);
    const GaplessLength length = MeasureGapless(*split.source, split.layout);
    if (!length.isMp3) {
        err << "snipora-cut: " << split.input << ": not an MP3 file\n";
        return ExitFailed;
    }
    split.audio = {length.samples, length.rate};
    try {
        ChoosePieces(line, split, libraries);
    } catch (const UsageError& error) {
        throw UsageError(split.input + ": " + error.what());
    } catch (const NoPauseToSplitAt& error) {
        err << "snipora-cut: " << split.input << ": " << error.what() << "; nothing written\n";
        return ExitFailed;
    } catch (const SilenceSearchRefused& error) {
        throw UsageError(split.input + ": " + error.what());
    } catch (const CueSheetError& error) {
        // A track past the end of this input's audio: the sheet is wrong for this input.
        throw UsageError(split.input + ": " + error.what());
    }
    for (Piece& piece : split.pieces)
        FillFromOptions(line.Tag, piece.tags);
    const NameTemplate name =
        line.Split.Name ? NameTemplate(*line.Split.Name) : NameTemplate::Default(split.pieces);
    split.paths =
        PiecePaths(name, split.pieces, split.input, line.Split.OutDir, line.Split.Replace);
    return ExitOk;
}

// The pieces' leading tags: the source's own ID3v2 tag with each piece's texts, unless none
// are wanted.
std::function<std::vector<std::uint8_t>(std::size_t)>
LeadingTags(const CommandLine& line, const SplitLibraries& libraries, const InputSplit& split) {
    if (line.Split.NoTags)
        return {};
    return [&line, &libraries, &split,
            own = LeadingId3v2(*split.source)](std::size_t i) -> std::vector<std::uint8_t> {
        return libraries.renderId3v2(own, split.pieces[i].tags, {i + 1, split.pieces.size()},
                                     line.Split.Id3v23 ? Id3v2Version::V3 : Id3v2Version::V4);
    };
}

// Every piece, then all of them at once; a failure leaves none of them. Raises UsageError for a
// piece the source cannot give.
int Write(const CommandLine& line, const SplitLibraries& libraries, const InputSplit& split,
          std::ostream& out, std::ostream& err) {
    const Stretches stretches = StretchesOf(split.pieces, split.audio);
    PieceSetRequest request;
    request.source = split.input;
    request.boundaries = stretches.boundaries;
    request.audioSamples = split.audio.samples;
    request.mode = ModeOf(line);
    std::size_t piece = 0;
    for (const bool stretchIsPiece : stretches.isPiece)
        request.pieceOf.push_back(stretchIsPiece ? std::optional(piece++) : std::nullopt);
    request.paths = split.paths;
    request.leadingTag = LeadingTags(line, libraries, split);
    if (line.Tag.Wanted())
        request.id3v1 = EncodeId3v1Tag(BuildTag(line.Tag));
    std::optional<ProgressLine> progress(std::in_place, STDERR_FILENO, split.paths.size(),
                                         split.source->Size());
    request.progress = [&progress](std::size_t written, std::int64_t bytes) {
        progress->Update(written, bytes);
    };
    const PieceSetResult result = MakePieces(*split.source, split.layout, request);
    // The line is cleared before anything else is said.
    progress.reset();
    const FileFailure& failure = result.failure;
    if (result.refused && failure.kind == Kind::RangeRefused)
        throw UsageError(split.input + ": " + failure.about);
    if (result.refused) {
        err << "snipora-cut: " << split.input << ": "
            << (failure.kind == Kind::NotMp3 ? "not an MP3 file" : failure.Text())
            << "; nothing written\n";
        return ExitFailed;
    }
    if (failure) {
        err << "snipora-cut: " << result.reason << "; none of the " << split.paths.size()
            << " pieces of " << split.input << " written\n";
        return failure.kind == Kind::WriteError || failure.kind == Kind::ReadError ? ExitIoError
                                                                                   : ExitFailed;
    }
    out << split.input << ": wrote " << split.paths.size() << " pieces, " << result.audioBytes
        << " bytes of audio";
    if (!split.paths.empty())
        out << ", " << split.paths.front() << " to " << split.paths.back();
    out << "\n";
    return ExitOk;
}

} // namespace

bool SplitNeedsLibraries(const SplitOptions& options) {
    return options.Cue || options.CueBeside || options.AtPauses || options.Snap ||
           (!options.NoTags && !options.DryRun);
}

int SplitInputs(const CommandLine& line, const SplitLibraries& libraries, std::ostream& out,
                std::ostream& err) {
    std::vector<InputSplit> splits(line.Inputs.size());
    int status = ExitOk;
    std::vector<std::string> ready;
    std::vector<std::vector<std::string>> readyPaths;
    for (std::size_t i = 0; i < splits.size(); ++i) {
        splits[i].input = line.Inputs[i];
        if (const int prepared = Prepare(line, libraries, splits[i], err); prepared != ExitOk) {
            status = prepared;
            splits[i].source.reset();
            continue;
        }
        ready.push_back(splits[i].input);
        readyPaths.push_back(splits[i].paths);
    }
    RefuseNamesSharedByInputs(ready, readyPaths);
    for (InputSplit& split : splits) {
        if (!split.source)
            continue;
        if (line.Split.DryRun) {
            out << (line.Json ? PiecesToJson(split.pieces, split.paths, split.audio) + "\n"
                              : SnappedText(split) +
                                    PiecesToText(split.pieces, split.paths, split.audio));
            continue;
        }
        const int written = Write(line, libraries, split, out, err);
        if (written != ExitOk)
            status = written;
    }
    return status;
}

} // namespace snipora
