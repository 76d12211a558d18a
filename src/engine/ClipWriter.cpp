#include "engine/ClipWriter.h"

#include "base/ReplacementFile.h"
#include "base/ScratchFile.h"
#include "engine/ClipStream.h"
#include "engine/CutRefused.h"

#include <memory>

namespace snipora {

namespace {

using Kind = FileFailure::Kind;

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

// The plan's frames, the rest of them chosen as they are written, between the request's tags.
// Raises CutRefused when the frames met refuse the cut, WriteError and ReadError.
ClipFigures WritePlanTo(SourceFile& source, ClipPlan& plan, const ClipRequest& request,
                        OutputStream& out) {
    ClipStream stream(source, out, request, plan);
    stream.CopyRuns(plan);
    if (plan.rest) {
        const std::shared_ptr<RestOfWalk> rest = std::move(plan.rest);
        rest->Finish(plan, [&](const std::uint8_t* bytes, std::int32_t length) {
            stream.Add(bytes, length);
        });
    }
    return stream.Close(plan);
}

ClipResult Write(SourceFile& source, ClipPlan& plan, const ClipRequest& request) {
    ClipResult result;
    Destination destination(request.output);
    if (!destination.Open(result.failure))
        return result;
    result.figures = WritePlanTo(source, plan, request, destination.Stream());
    if (!destination.Finish(result.failure))
        return {result.failure, {}};
    return result;
}

} // namespace

ClipResult WritePlannedClip(SourceFile& source, ClipPlan& plan, const ClipRequest& request) {
    try {
        return Write(source, plan, request);
    } catch (const CutRefused& refused) {
        return {RefusalOf(refused), {}};
    } catch (const WriteError& error) {
        return {{Kind::WriteError, error.code().value(), {}}, {}};
    } catch (const std::system_error& error) {
        return {{Kind::ReadError, error.code().value(), request.source}, {}};
    }
}

} // namespace snipora
