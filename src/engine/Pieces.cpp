/*
 * Writes a split request as pieces, or outlines it as a dry run. MakePieces refuses a source that
 * is not MP3, then runs Write inside one replacement set. Write begins every stretch in order from
 * one set of choosers: a stretch with no piece is passed over, and the others are written into
 * files the set adds. The set is committed only after the last stretch. MakePieces turns
 * exceptions from the walk into results; OutlinePieces begins the same stretches but only tallies
 * their figures.
 */
#include "engine/Pieces.h"

#include "base/ReplacementSet.h"
#include "engine/CutRefused.h"
#include "engine/FrameWriter.h"
#include "engine/PieceChoosers.h"

#include <memory>

namespace snipora {

namespace {

using Kind = FileFailure::Kind;

// A refusal names the source, never a piece, and leaves reason empty.
PieceSetResult Refused(FileFailure failure, const std::string& source) {
    PieceSetResult result;
    result.failure = std::move(failure);
    result.failure.file = source;
    result.refused = true;
    return result;
}

// file is empty for a WriteError, which carries no path here.
PieceSetResult Failed(FileFailure failure, const std::string& file, std::string reason) {
    PieceSetResult result;
    result.failure = std::move(failure);
    result.failure.file = file;
    result.reason = std::move(reason);
    return result;
}

// The frames of a stretch that is no piece are passed over, so that the next begins where it
// should; whatever they refuse is no piece's concern.
void PassOver(PieceStart& stretch) {
    // A stretch refused as it began has no chooser, so there is nothing to pass over.
    if (stretch.chooser == nullptr)
        return;
    try {
        while (stretch.chooser->Next()) {
        }
    } catch (const CutRefused&) {
    }
}

PieceSetResult Write(SourceFile& source, const StreamLayout& layout, const PieceSetRequest& request,
                     ReplacementSet& set) {
    // The stretches are begun once each, in order, by the loop below.
    const std::unique_ptr<PieceChoosers> choosers =
        ChoosePieces(source, layout, request.boundaries, request.audioSamples, request.mode);
    PieceSetResult result;
    std::size_t written = 0;
    // The loop runs over stretches, not pieces: pieceOf {0, none, 1} writes stretch 0 to paths[0],
    // passes over stretch 1 and writes stretch 2 to paths[1].
    for (std::size_t stretch = 0; stretch < request.pieceOf.size(); ++stretch) {
        PieceStart start = choosers->Begin(stretch);
        const std::optional<std::size_t> piece = request.pieceOf[stretch];
        if (!piece) {
            PassOver(start);
            continue;
        }
        // Commit is then never reached for any piece written so far.
        if (start.refused)
            return Refused(start.refused, request.source);
        FileFailure failure;
        ReplacementFile* file = set.Add(request.paths[*piece], failure);
        if (file == nullptr)
            return Failed(failure, request.paths[*piece],
                          request.paths[*piece] + ": " + failure.Text());
        const std::vector<std::uint8_t> leading =
            request.leadingTag ? request.leadingTag(*piece) : std::vector<std::uint8_t>{};
        // Every piece gets the same id3v1 tag and the source's gapless information.
        const ClipFigures figures =
            WriteClip(source, *start.chooser, start.first, {leading, request.id3v1}, layout.gapless,
                      file->Output());
        // Hundreds of pieces wait for the last one: none keeps a buffer meanwhile.
        file->Output().Release();
        result.audioBytes += figures.audioBytes;
        // figures is indexed by stretch, so passed-over stretches hold default figures: pieceOf
        // {none, 0} leaves figures[0] default.
        result.figures.resize(stretch + 1);
        result.figures[stretch] = figures;
        // written counts pieces, not stretches.
        if (request.progress)
            request.progress(++written, result.audioBytes);
    }
    // One entry per stretch, even when the last stretches were passed over.
    result.figures.resize(request.pieceOf.size());
    FileFailure failure;
    std::string failedName;
    // failedName says which file the commit failed on.
    if (!set.Commit(failure, failedName))
        return Failed(failure, failedName, failedName + ": " + failure.Text());
    return result;
}

} // namespace

PieceSetResult MakePieces(SourceFile& source, const StreamLayout& layout,
                          const PieceSetRequest& request) {
    if (!layout.IsMp3())
        return Refused({Kind::NotMp3}, request.source);
    // replaceExisting chooses whether a taken name is replaced or refused.
    ReplacementSet set(request.replaceExisting ? ReplacementSet::Taken::Replaced
                                               : ReplacementSet::Taken::Refused);
    try {
        return Write(source, layout, request, set);
    } catch (const CutRefused& refused) {
        return Refused(RefusalOf(refused), request.source);
    } catch (const WriteError& error) {
        // A write failure names no file, and its reason is the error's own text.
        return Failed({Kind::WriteError, error.code().value()}, {}, error.what());
    } catch (const std::system_error& error) {
        // Any other system error is taken as the source failing to read.
        return Failed({Kind::ReadError, error.code().value(), request.source}, request.source,
                      error.what());
    }
}

std::vector<StretchOutline> OutlinePieces(SourceFile& source, const StreamLayout& layout,
                                          const std::vector<std::int64_t>& boundaries,
                                          std::int64_t audioSamples, ClipMode mode) {
    // n boundaries give n + 1 stretches: boundaries {1000, 5000} give [0, 1000), [1000, 5000) and
    // [5000, audioSamples).
    std::vector<StretchOutline> stretches(boundaries.size() + 1);
    if (!layout.IsMp3()) {
        for (StretchOutline& stretch : stretches)
            stretch.refused = {Kind::NotMp3};
        return stretches;
    }
    const std::unique_ptr<PieceChoosers> choosers =
        ChoosePieces(source, layout, boundaries, audioSamples, mode);
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        PieceStart start = choosers->Begin(i);
        if (start.chooser == nullptr) {
            stretches[i].refused = start.refused;
            continue;
        }
        try {
            stretches[i].figures = TallyClip(*start.chooser, start.first, layout.gapless);
        } catch (const CutRefused& refused) {
            stretches[i].refused = RefusalOf(refused);
            // Unlike in MakePieces, a refusal stops nothing: its remaining frames are passed over,
            // and the later stretches are still outlined.
            PassOver(start);
        }
    }
    return stretches;
}

} // namespace snipora
