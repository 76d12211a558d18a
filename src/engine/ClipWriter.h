#pragma once

#include "base/OutputStream.h"
#include "engine/ClipPlan.h"
#include "engine/ClipRequest.h"
#include "engine/ClipResult.h"
#include "engine/SourceFile.h"

namespace snipora {

// Writes the bytes a plan chose to the request's output, which keeps its old contents unless
// the whole clip is written. Expected failures come back in the result; nothing is thrown.
ClipResult WritePlannedClip(SourceFile& source, const ClipPlan& plan, const ClipRequest& request);

// The core of the writer, for callers that own the output (a piece of a set that appears all
// together): the request's leading tag, the plan's frames and the ID3v1 tag appended to out,
// the information frame written over its placeholder. The request's output is not used. Raises
// WriteError and ReadError.
ClipFigures WritePlanTo(SourceFile& source, const ClipPlan& plan, const ClipRequest& request,
                        OutputStream& out);

} // namespace snipora
