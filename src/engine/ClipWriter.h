#pragma once

#include "base/OutputStream.h"
#include "engine/ClipPlan.h"
#include "engine/ClipRequest.h"
#include "engine/ClipResult.h"
#include "engine/SourceFile.h"

namespace snipora {

// Writes the bytes a plan chose to the request's output, choosing the rest of its frames from
// the blocks it reads to write them, and completes the plan. The output keeps its old contents
// unless the whole clip is written. Expected failures come back in the result; nothing is thrown.
ClipResult WritePlannedClip(SourceFile& source, ClipPlan& plan, const ClipRequest& request);

// The core of the writer, for callers that own the output (a piece of a set that appears all
// together): the request's leading tag, the plan's frames and the ID3v1 tag appended to out,
// the information frame written over its placeholder. The request's output is not used. Raises
// CutRefused when the frames met refuse the cut,
// WriteError and ReadError.
ClipFigures WritePlanTo(SourceFile& source, ClipPlan& plan, const ClipRequest& request,
                        OutputStream& out);

} // namespace snipora
