#pragma once

#include "engine/ClipPlan.h"
#include "engine/ClipRequest.h"
#include "engine/ClipResult.h"
#include "engine/SourceFile.h"

namespace snipora {

// Writes the bytes a plan chose to the request's output, choosing the rest of its frames from
// the blocks it reads to write them, and completes the plan. The output keeps its old contents
// unless the whole clip is written. Expected failures come back in the result; nothing is thrown.
ClipResult WritePlannedClip(SourceFile& source, ClipPlan& plan, const ClipRequest& request);

} // namespace snipora
