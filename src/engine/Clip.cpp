#include "engine/Clip.h"

#include "base/ReplacementFile.h"
#include "base/ScratchFile.h"
#include "engine/ClipChoosers.h"
#include "engine/CutRefused.h"
#include "engine/FrameWriter.h"
#include "engine/SourceFile.h"
#include "engine/StreamLayout.h"

#include <memory>
#include <string>

namespace snipora {

namespace {

using Kind = FileFailure::Kind;

bool OutputIsTheSource(const ClipOutput& output, const SourceFile& source) {
    return source.IsFile(output.descriptor >= 0
                             ? "/proc/self/fd/" + std::to_string(output.descriptor)
                             : output.name);
}

// The request's output: a file replaced when the clip is complete, or a scratch file copied to
// the descriptor then, so that the information frame can still be written over its placeholder.
class Destination {
public:
    explicit Destination(const ClipOutput& output) : output(output) {}

    bool Open(FileFailure& failure) {
        if (output.descriptor >= 0)
            scratch = ScratchFile::Create(failure);
        else
            file = ReplacementFile::Create(output.name, failure);
        return scratch || file;
    }
    OutputStream& Stream() { return scratch ? scratch->Output() : file->Output(); }
    bool Finish(FileFailure& failure) {
        if (file)
            return file->Commit(failure);
        scratch->CopyTo(output.descriptor, output.name);
        return true;
    }

private:
    const ClipOutput& output;
    std::unique_ptr<ReplacementFile> file;
    std::unique_ptr<ScratchFile> scratch;
};

// Everything the source refuses is known before the output is touched: the range, a stream the
// chooser cannot walk to its first frame, a range without audio.
ClipResult Make(SourceFile& source, const ClipRequest& request);

// A clip of whole frames begun without an information frame that meets frames of another
// bitrate is written again with one, as the InfoFrame mode writes it.
ClipResult MakeAgainWithInfoFrame(SourceFile& source, const ClipRequest& request) {
    ClipRequest withInfoFrame = request;
    withInfoFrame.mode = ClipMode::InfoFrame;
    withInfoFrame.infoFrameWhenVbr = false;
    return Make(source, withInfoFrame);
}

ClipResult Make(SourceFile& source, const ClipRequest& request) {
    const StreamLayout layout = DescribeStream(source);
    if (!layout.IsMp3())
        return {{Kind::NotMp3, 0, {}}, {}};
    std::unique_ptr<FrameChooser> chooser;
    std::optional<ChosenFrame> first;
    try {
        chooser = ChooseClipFrames(source, layout, request);
        first = chooser->Next();
    } catch (const CutRefused& refused) {
        return {RefusalOf(refused), {}};
    }
    if (!first && request.audioRequired)
        return {{Kind::NoAudio, 0, {}}, {}};
    if (OutputIsTheSource(request.output, source))
        return {{Kind::SameFile, 0, {}}, {}};

    ClipResult result;
    Destination destination(request.output);
    try {
        if (!destination.Open(result.failure))
            return result;
        result.figures = WriteClip(source, *chooser, first, {request.leadingTag, request.id3v1},
                                   layout.gapless, destination.Stream());
        if (chooser->NeedsInfoFrame())
            return MakeAgainWithInfoFrame(source, request);
        if (!destination.Finish(result.failure))
            return {result.failure, {}};
    } catch (const CutRefused& refused) {
        return {RefusalOf(refused), {}};
    } catch (const WriteError& error) {
        return {{Kind::WriteError, error.code().value(), {}}, {}};
    }
    return result;
}

// The file a failure concerns, where the failure does not say it itself.
void Name(FileFailure& failure, const ClipRequest& request) {
    if (!failure || !failure.file.empty())
        return;
    switch (failure.kind) {
    case Kind::ReadError:
    case Kind::NotMp3:
    case Kind::NoAudio:
    case Kind::RangeRefused:
    case Kind::StreamRefused:
        failure.file = request.source;
        break;
    default:
        failure.file = request.output.name;
        break;
    }
}

} // namespace

ClipResult MakeClip(const ClipRequest& request) {
    ClipResult result;
    const std::unique_ptr<SourceFile> source = OpenSource(request.source, result.failure);
    if (!source)
        return result;
    try {
        result = Make(*source, request);
    } catch (const std::system_error& error) {
        result = {{Kind::ReadError, error.code().value(), request.source}, {}};
    }
    Name(result.failure, request);
    return result;
}

} // namespace snipora
