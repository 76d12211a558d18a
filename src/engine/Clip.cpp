#include "engine/Clip.h"

#include "engine/ClipPlan.h"
#include "engine/ClipWriter.h"
#include "engine/SourceFile.h"

#include <memory>
#include <string>

namespace snipora {

namespace {

bool OutputIsTheSource(const ClipOutput& output, const SourceFile& source) {
    return source.IsFile(output.descriptor >= 0
                             ? "/proc/self/fd/" + std::to_string(output.descriptor)
                             : output.name);
}

} // namespace

ClipResult MakeClip(const ClipRequest& request) {
    using Kind = FileFailure::Kind;
    std::unique_ptr<SourceFile> opened;
    try {
        opened = std::make_unique<SourceFile>(request.source);
    } catch (const std::system_error& error) {
        return {{Kind::SourceNotOpened, error.code().value(), error.what()}, {}};
    }
    SourceFile& source = *opened;
    try {
        ClipPlan plan = PlanClip(source, request);
        if (plan.refused)
            return {plan.refused, {}};
        if (OutputIsTheSource(request.output, source))
            return {{Kind::SameFile, 0, {}}, {}};
        return WritePlannedClip(source, plan, request);
    } catch (const std::system_error& error) {
        return {{Kind::ReadError, error.code().value(), request.source}, {}};
    }
}

} // namespace snipora
