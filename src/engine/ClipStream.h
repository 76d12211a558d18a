#pragma once

#include "base/OutputStream.h"
#include "engine/ClipPlan.h"
#include "engine/ClipRequest.h"
#include "engine/ClipResult.h"
#include "engine/SourceFile.h"

#include <cstdint>

namespace snipora {

// One clip written while its frames are chosen: the request's leading tag, the information
// frame's placeholder and the made frames first; then the frames, written straight from the
// source's buffer in runs of frames that lie back to back there; the ID3v1 tag and the
// information frame over its placeholder last. Raises WriteError and ReadError.
class ClipStream {
public:
    // The plan must know its first frame.
    ClipStream(SourceFile& source, OutputStream& out, const ClipRequest& request,
               const ClipPlan& plan);
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    // The runs the plan has chosen so far, read from the source.
    void CopyRuns(const ClipPlan& plan);
    // A frame in the source's buffer, valid until the source is read again.
    void Add(const std::uint8_t* bytes, std::int32_t length);
    // The plan complete: what follows the frames, and the figures of the clip.
    ClipFigures Close(const ClipPlan& plan);

private:
    void WriteRun();

    SourceFile& source;
    OutputStream& out;
    const ClipRequest& request;
    bool withCrc;
    std::int64_t infoOffset = 0;
    std::int64_t infoLength = 0;
    std::uint16_t musicCrc = 0;
    const std::uint8_t* runStart = nullptr;
    const std::uint8_t* runEnd = nullptr;
};

} // namespace snipora
