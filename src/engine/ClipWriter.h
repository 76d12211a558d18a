#pragma once

#include "engine/ClipPlan.h"
#include "engine/ClipRequest.h"
#include "engine/ClipResult.h"
#include "engine/SourceFile.h"

namespace snipora {

// Writes the bytes a plan chose to the request's output, which keeps its old contents unless
// the whole clip is written. Expected failures come back in the result; nothing is thrown.
ClipResult WritePlannedClip(SourceFile& source, const ClipPlan& plan, const ClipRequest& request);

} // namespace snipora
