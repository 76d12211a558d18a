/*
 * Writes each input's split pieces back into it as ID3v2 chapters instead of as separate files.
 * For each file, the chosen pieces are mapped to millisecond times and to the frames at their
 * ends. A chapter tag is then rendered from the file's own leading tag. That tag, followed by the
 * audio from the first frame on, goes to a replacement file that is committed only when whole. A
 * write or system failure on one input is reported and the remaining inputs still run; the
 * returned status is that of the last input to fail.
 */
#include "cli/pieces/ChaptersCommand.h"

#include "base/ReplacementFile.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/Failure.h"
#include "cli/common/UsageError.h"
#include "cli/pieces/ChapterTag.h"
#include "cli/pieces/SplitCommand.h"
#include "engine/FramePlaces.h"
#include "engine/LeadingTag.h"
#include "engine/StreamLayout.h"

#include <filesystem>

namespace snipora {

namespace {

std::int64_t Ms(std::int64_t samples, std::int32_t rate) {
    // Rounds to the nearest millisecond; a rate of 0 gives 0. For example, 66150 samples at 44100
    // Hz gives (66150000 + 22050) / 44100 = 1500.
    return rate == 0 ? 0 : (samples * 1000 + rate / 2) / rate;
}

// The pieces' stretches of the timeline and the frames that hold them, byte offsets counted
// from the first frame.
ChapterList ChaptersOf(const ChosenPieces& chosen, SourceFile& source, std::int64_t firstFrame) {
    const AudioLength& audio = chosen.audio;
    // The list holds two entries per piece, start then end, with an open end taken as
    // audio.samples. The places are read back in the same order, at indexes 2i and 2i+1.
    std::vector<std::int64_t> samples;
    for (const Piece& piece : chosen.pieces) {
        samples.push_back(piece.start.ToSample(audio.rate));
        samples.push_back(piece.end ? piece.end->ToSample(audio.rate) : audio.samples);
    }
    const std::vector<FramePlace> places = FramePlacesAt(source, samples);
    ChapterList list;
    for (std::size_t i = 0; i < chosen.pieces.size(); ++i) {
        Chapter chapter;
        const std::string& title = chosen.pieces[i].tags.title;
        // Untitled pieces are named by their position: "Chapter 1", "Chapter 2", and so on.
        chapter.title = title.empty() ? "Chapter " + std::to_string(i + 1) : title;
        chapter.startMs = Ms(samples[2 * i], audio.rate);
        chapter.endMs = Ms(samples[2 * i + 1], audio.rate);
        // The offsets count from the first frame, because that frame lands right after the new
        // tag: nothing before it is copied.
        chapter.startByte = places[2 * i].offset - firstFrame;
        chapter.endByte = places[2 * i + 1].offset - firstFrame;
        list.chapters.push_back(std::move(chapter));
    }
    return list;
}

std::string TargetOf(const CommandLine& line, const std::string& input) {
    // Without --out-dir, the input itself is replaced.
    if (line.Split.OutDir.empty())
        return input;
    return (std::filesystem::path(line.Split.OutDir) / std::filesystem::path(input).filename())
        .string();
}

// Returns the exit status for this file.
int WriteInto(const CommandLine& line, const std::string& input, std::ostream& out,
              std::ostream& err) {
    ChosenPieces found;
    if (const int status = ChooseSplitPieces(line, input, found, err); status != ExitOk)
        return status;
    const ChosenPieces* chosen = &found;
    const std::string target = TargetOf(line, input);
    std::error_code ignored;
    // An existing file other than the input is kept unless --replace is given. Errors from exists
    // and equivalent are ignored, so a failed exists check counts as no file there.
    if (target != input && !line.Split.Replace && std::filesystem::exists(target, ignored) &&
        !std::filesystem::equivalent(target, input, ignored))
        throw UsageError(target + " is there already; --replace replaces it");

    SourceFile source(input);
    const std::int64_t firstFrame = FindFirstFrame(source).FirstFrame();
    ChapterList list = ChaptersOf(*chosen, source, firstFrame);
    const std::vector<std::uint8_t> ownTag = ReadLeadingId3v2(input);
    const std::string album =
        chosen->pieces.empty() ? std::string() : chosen->pieces.front().tags.album;
    // The list's title comes from the first piece's album, else the file's own TIT2, else the file
    // name without its extension.
    list.title = !album.empty() ? album : TagTitle(ownTag);
    if (list.title.empty())
        list.title = std::filesystem::path(input).stem().string();
    const std::vector<std::uint8_t> tag =
        RenderChapterTag(ownTag, list, line.Split.Id3v23 ? Id3v2Version::V3 : Id3v2Version::V4);

    FileFailure failure;
    std::unique_ptr<ReplacementFile> file = ReplacementFile::Create(target, failure);
    if (file) {
        file->Output().Write(tag.data(), tag.size());
        // The old leading tag before firstFrame is dropped, and the new tag takes its place in
        // front of the unchanged audio.
        file->Output().CopyFrom(source.Descriptor(), input, firstFrame, source.Size() - firstFrame);
        if (file->Commit(failure)) {
            out << target << ": " << list.chapters.size() << " chapters written\n";
            return ExitOk;
        }
    }
    // Reached when either creating or committing the replacement file failed; failure holds the
    // reason.
    ReportFailure(err, target, failure.Text());
    return ExitFailed;
}

} // namespace

int WriteChapters(const CommandLine& line, std::ostream& out, std::ostream& err) {
    int status = ExitOk;
    for (const std::string& input : line.Inputs) {
        // Starts as a failure, so an input whose exception is caught still sets the returned
        // status.
        int written = ExitIoError;
        try {
            written = WriteInto(line, input, out, err);
        } catch (const WriteError& error) {
            ReportFailure(err, {}, std::string(error.what()) + "; " + input + " left as it was");
        } catch (const std::system_error& error) {
            ReportFailure(err, {}, error.what());
        }
        if (written != ExitOk)
            status = written;
    }
    return status;
}

} // namespace snipora
