/*
 * Joins the inputs of --join into one output by handing a JoinRequest to JoinFiles, with an ID3v1
 * tag from the tag options and the first input's leading ID3v2 tag. When chapter tagging is given,
 * JoinChapters first renders that tag with chapter titles but no times, so its size is known,
 * then, through the FinalTag callback, fills each chapter's times and byte offsets from the
 * finished join's figures and renders it again. A failure becomes one line on err and a status
 * from ExitStatusFor; success prints a summary on out.
 */
#include "cli/common/JoinCommand.h"

#include "cli/common/ExitStatus.h"
#include "cli/common/Failure.h"
#include "engine/Id3v1Tag.h"
#include "engine/Join.h"
#include "engine/LeadingTag.h"
#include "engine/TimeText.h"

#include <filesystem>
#include <optional>

namespace snipora {

namespace {

using Kind = FileFailure::Kind;

JoinRequest RequestFor(const CommandLine& line) {
    JoinRequest request;
    request.inputs = line.Inputs;
    request.output = line.Output;
    if (line.Tag.Wanted())
        request.id3v1 = EncodeId3v1Tag(BuildTag(line.Tag));
    return request;
}

// Refusals of an input begin with its name already.
std::string FailureLine(const JoinRequest& request, const FileFailure& failure) {
    // Any other failure is said of the output file, its name put in front.
    switch (failure.kind) {
    case Kind::NotMp3:
    case Kind::NoAudio:
    case Kind::StreamRefused:
    case Kind::SourceNotOpened:
        return failure.about + "; nothing written";
    default:
        return request.output + ": " + failure.Text();
    }
}

std::int64_t Ms(std::int64_t samples, std::int32_t rate) {
    // Rounds to the nearest millisecond: 66150 samples at 44100 Hz give (66150000 + 22050) / 44100
    // = 1500 ms; a zero rate gives 0 instead of dividing by zero.
    return rate == 0 ? 0 : (samples * 1000 + rate / 2) / rate;
}

void Report(const JoinRequest& request, const JoinFigures& joined, std::ostream& out) {
    const std::int64_t ms = Ms(joined.samples, joined.sampleRate);
    out << "Wrote " << request.output << ": " << request.inputs.size() << " file(s) joined, "
        << joined.infoBytes + joined.audioBytes << " bytes of audio with an information frame, "
        << joined.frames << " frames, " << joined.samples << " samples at " << joined.sampleRate
        << " Hz, " << ms << " ms (" << MsToTimeText(ms) << "); encoder delay " << joined.delay
        << ", padding " << joined.padding;
    if (joined.countsLeftOut)
        out << "; too long for the information frame's 32-bit byte count, which is left out";
    out << "\n";
}

// A chapter per input, titled by its tag or, without one, by its file name; the times and
// offsets wait for the join.
class JoinChapters {
public:
    JoinChapters(const CommandLine& line, const ChapterTagging& tagging,
                 std::vector<std::uint8_t> firstTag)
        : tagging(tagging), firstTag(std::move(firstTag)) {
        // The list's title is the album option, else the output's stem; a chapter's title is what
        // tagging.title finds in its input's leading tag, else the input's stem ("/x/Intro.mp3"
        // gives "Intro"). ReadLeadingId3v2 here may throw ReadError, which JoinInputs catches.
        list.title = line.Tag.Album ? *line.Tag.Album : std::string();
        for (const std::string& input : line.Inputs) {
            Chapter chapter;
            chapter.title = tagging.title(ReadLeadingId3v2(input));
            if (chapter.title.empty())
                chapter.title = std::filesystem::path(input).stem().string();
            list.chapters.push_back(std::move(chapter));
        }
        if (list.title.empty())
            list.title = std::filesystem::path(line.Output).stem().string();
    }

    std::vector<std::uint8_t> Tag() const { return tagging.render(firstTag, list); }

    std::vector<std::uint8_t> Placed(const JoinFigures& joined, std::int64_t tagSize) {
        // Expects joined.inputs to hold one entry per chapter, in the same order; chapter i ends
        // where input i+1 starts, and the last ends at the join's total samples.
        for (std::size_t i = 0; i < list.chapters.size(); ++i) {
            const JoinedInput& input = joined.inputs[i];
            const bool last = i + 1 == list.chapters.size();
            Chapter& chapter = list.chapters[i];
            chapter.startMs = Ms(input.startSample, joined.sampleRate);
            chapter.endMs =
                Ms(last ? joined.samples : joined.inputs[i + 1].startSample, joined.sampleRate);
            // tagSize is taken off each input's firstByte, so the offsets count from the end of
            // the leading tag.
            chapter.startByte = input.firstByte - tagSize;
            chapter.endByte = input.firstByte + input.bytes - tagSize;
        }
        return Tag();
    }

private:
    const ChapterTagging& tagging;
    std::vector<std::uint8_t> firstTag;
    ChapterList list;
};

} // namespace

int JoinInputs(const CommandLine& line, const ChapterTagging* tagging, std::ostream& out,
               std::ostream& err) {
    JoinRequest request = RequestFor(line);
    std::optional<JoinChapters> chapters;
    try {
        // The first input's tag is read before anything is written; a ReadError here ends the run
        // with status 3 and no output.
        request.leadingTag = ReadLeadingId3v2(request.inputs.front());
        if (tagging) {
            // The source tag moves into the chapters, and leadingTag becomes a render with the
            // titles only; its size, taken below, is what Placed subtracts from every byte offset.
            chapters.emplace(line, *tagging, std::move(request.leadingTag));
            request.leadingTag = chapters->Tag();
        }
    } catch (const ReadError& error) {
        err << "snipora-cut: " << Printable(error.what()) << "; nothing written\n";
        return ExitIoError;
    }
    FinalTag finalTag;
    if (chapters) {
        const auto tagSize = static_cast<std::int64_t>(request.leadingTag.size());
        // The lambda holds chapters by reference; chapters lives until this function returns,
        // after JoinFiles has finished with it.
        finalTag = [&chapters, tagSize](const JoinFigures& joined) {
            return chapters->Placed(joined, tagSize);
        };
    }
    const JoinResult result = JoinFiles(request, finalTag);
    if (!result) {
        err << "snipora-cut: " << Printable(FailureLine(request, result.failure)) << "\n";
        return ExitStatusFor(result.failure.kind);
    }
    Report(request, result.figures, out);
    return ExitOk;
}

} // namespace snipora
