#pragma once

#include "engine/ClipTally.h"
#include "engine/MpegFrame.h"
#include "engine/SourceFile.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace snipora {

// A frame chosen for a clip. A frame of the source has its bytes in the source's buffer, valid
// while the source has refilled at most once since `refill` (SourceFile::Refills when they were
// handed out); a writer that holds them longer asks the source for them again. A frame a chooser
// made or changed (an edit of the frames) has offset NotFromSource and its bytes in the
// chooser's own memory, valid until its next Next.
constexpr std::int64_t NotFromSource = -1;

struct ChosenFrame {
    std::int64_t offset = 0;
    const std::uint8_t* bytes = nullptr;
    FrameHeader header;
    std::int64_t refill = 0;
};

// What goes before a clip's first frame, known once that frame is.
struct ClipHead {
    bool infoFrame = false;
    std::vector<std::vector<std::uint8_t>> madeFrames; // silent frames, in order
};

// Hands out the frames of one clip under one rule, one at a time, as the writer asks for them:
// the walk reads the source only as far as the writer has pulled. Throws CutRefused when the
// frames met refuse the cut and std::system_error when the source cannot be read.
class FrameChooser {
public:
    virtual ~FrameChooser() = default;

    // None after the clip's last frame.
    virtual std::optional<ChosenFrame> Next() = 0;
    // Asked once, with the clip's first frame, before anything is written.
    virtual ClipHead Head(const ChosenFrame& first) = 0;
    // Asked once the last frame is written: sets what the clip's information frame declares
    // (delay, padding, samples) and the figures only the rule knows.
    virtual void Finish(ClipTally& clip) = 0;
    // True when the chooser stopped early because the clip it began without an information frame
    // turned out to need one: the job writes it again, with one.
    virtual bool NeedsInfoFrame() const { return false; }
};

} // namespace snipora
