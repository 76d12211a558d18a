#pragma once

#include "engine/ClipRequest.h"
#include "engine/ClipResult.h"

namespace snipora {

// The one way a clip is made, for the window and every command: the source is walked once, as
// far as the range needs, its frames chosen by one rule, and the output written only when a
// frame is there to write (unless the request takes a clip of tags only). The output keeps its
// old contents whenever the result carries a failure.
ClipResult MakeClip(const ClipRequest& request);

} // namespace snipora
